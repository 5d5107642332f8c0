/*
 * Parses a text of timed actions into a list and plays it back by injecting into Input. Parsing is
 * all or nothing: the first bad line yields an error and no actions. The player walks the list
 * with one index, in file order, so a line that is not due yet holds back those after it. Clicks
 * go through a single clicker shared by all players, and quit goes to the running Engine.
 */
#include "platform/input/InputScript.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace engine {
namespace {

using Kind = ScriptAction::Kind;

const std::map<std::string, Kind>& verbs() {
    static const std::map<std::string, Kind> table = {
        {"press", Kind::Press},      {"release", Kind::Release},  {"tap", Kind::Tap},
        {"down", Kind::PointerDown}, {"move", Kind::PointerMove}, {"up", Kind::PointerUp},
        {"click", Kind::Click},      {"quit", Kind::Quit}};
    return table;
}

// Succeeds only if the whole text is a number: "12px" and an empty string fail, and so does "1.5"
// for an integer type. from_chars ignores the locale, so the decimal sign is a point everywhere.
template <class Number>
bool parseNumber(const std::string& text, Number& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads the time column: seconds ("1.5") or a frame ("f120").
std::string parseWhen(const std::string& word, ScriptAction& action) {
    // The rest is read as an unsigned number, so "f" alone and "f-3" are errors.
    if (!word.empty() && word[0] == 'f') {
        std::uint64_t frame = 0;
        if (!parseNumber(word.substr(1), frame)) return "bad frame number '" + word + "'";
        action.atFrame = frame;
        return "";
    }
    double seconds = 0;
    // from_chars accepts "inf" and "nan" as numbers, hence the check for a finite value.
    if (!parseNumber(word, seconds) || !std::isfinite(seconds) || seconds < 0)
        return "bad time '" + word + "' (seconds, or f<frame>)";
    // A parsed action has exactly one of atFrame and atSeconds set; fireDue relies on this when it
    // dereferences atSeconds.
    action.atSeconds = seconds;
    return "";
}

// Needs action.kind set beforehand. Returns an empty string on success and leaves surplus words in
// the stream for parseLine to reject.
std::string parseArguments(std::istringstream& words, ScriptAction& action) {
    switch (action.kind) {
        case Kind::Press:
        case Kind::Release:
        case Kind::Tap: {
            std::string name;
            if (!(words >> name)) return "missing key name";
            auto key = keyFromName(name);
            if (!key) return "unknown key '" + name + "'";
            action.key = *key;
            return "";
        }
        case Kind::PointerDown:
        case Kind::PointerMove:
        case Kind::PointerUp: {
            // Read as words and then parsed whole, so "640px" is refused instead of being taken as
            // 640.
            std::string x, y;
            if (!(words >> x >> y) || !parseNumber(x, action.position.x) ||
                !parseNumber(y, action.position.y))
                return "expected a screen position: x y";
            return "";
        }
        case Kind::Click:
            // The target is a single word: "click Main Menu" fails with "unexpected 'Menu'".
            if (!(words >> action.target)) return "missing the UI object to click";
            return "";
        case Kind::Quit:
            return "";
    }
    return "";
}

std::string parseLine(const std::string& line, ScriptAction& action) {
    std::istringstream words(line);
    std::string when, verb;
    // A missing word stays empty and is caught below; "0.5" alone gives "unknown action ''".
    words >> when >> verb;
    if (std::string error = parseWhen(when, action); !error.empty()) return error;
    auto found = verbs().find(verb);
    if (found == verbs().end()) return "unknown action '" + verb + "'";
    action.kind = found->second;
    if (std::string error = parseArguments(words, action); !error.empty()) return error;
    std::string extra;
    if (words >> extra) return "unexpected '" + extra + "' at the end of the line";
    return "";
}

// Empty until setClicker is called, which fire checks for.
InputScriptPlayer::Clicker& clicker() {
    static InputScriptPlayer::Clicker instance;
    return instance;
}

}  // namespace

ParsedScript parseInputScript(const std::string& text, const std::string& fileName) {
    ParsedScript parsed;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches a text editor's.
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));  // a comment runs to the end of the line
        // Counting \r as blank lets empty lines of a file with Windows line ends be skipped.
        std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        ScriptAction action{};
        action.line = number;
        if (std::string error = parseLine(line, action); !error.empty()) {
            // The line is echoed to the terminal and the log: its bytes must not drive either.
            parsed.error = log::printable(fileName + ":" + std::to_string(number) + ": " + error);
            parsed.actions.clear();
            return parsed;
        }
        parsed.actions.push_back(std::move(action));
    }
    return parsed;
}

ParsedScript loadInputScript(const std::filesystem::path& file) {
    const std::string name = log::printable(file.string());
    std::error_code error;
    // A folder opens as a stream too, and reads as an empty script.
    if (!std::filesystem::is_regular_file(file, error)) return {{}, name + ": cannot read the input script"};
    // The error_code overloads report failure without throwing; an error from here is handled
    // after the read below.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > kMaxInputScriptBytes)
        return {{},
                name + ": the input script is larger than " + std::to_string(kMaxInputScriptBytes >> 20) +
                    " MiB (" + std::to_string(size) + " bytes); refused"};
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail bit on text, not on in, so it passes as a script without
    // actions.
    if (!error && in) text << in.rdbuf();
    if (error || !in) return {{}, name + ": cannot read the input script"};
    return parseInputScript(text.str(), file.string());
}

void InputScriptPlayer::setClicker(Clicker c) {
    clicker() = std::move(c);
}

// Releases from earlier taps go first, so a press of the same key due in this call counts as a new
// press.
void InputScriptPlayer::fireDue(double realSeconds, std::uint64_t frame) {
    for (Key key : pendingReleases_)
        Input::injectKey(key, false);
    pendingReleases_.clear();
    // Fires everything due in one call. If a 5.0 line precedes a 2.0 line, both fire at 5.0.
    while (next_ < actions_.size()) {
        const ScriptAction& action = actions_[next_];
        // The small tolerance absorbs rounding in a summed clock: ten steps of 0.1 add up to
        // slightly less than 1.0 and still reach it. A frame number that was passed over fires at
        // the next call.
        bool due = action.atFrame ? frame >= *action.atFrame : realSeconds + 1e-9 >= *action.atSeconds;
        if (!due) break;
        fire(action);
        ++next_;
    }
}

void InputScriptPlayer::fire(const ScriptAction& action) {
    switch (action.kind) {
        case Kind::Press:
            Input::injectKey(action.key, true);
            break;
        case Kind::Release:
            Input::injectKey(action.key, false);
            break;
        // The release waits for the next fireDue; queued together with the press, it would leave
        // getKey false for the whole frame.
        case Kind::Tap:
            Input::injectKey(action.key, true);
            pendingReleases_.push_back(action.key);
            break;
        case Kind::PointerDown:
            Input::injectPointer({PointerPhase::Down, 0, action.position});
            break;
        case Kind::PointerMove:
            Input::injectPointer({PointerPhase::Move, 0, action.position});
            break;
        case Kind::PointerUp:
            Input::injectPointer({PointerPhase::Up, 0, action.position});
            break;
        case Kind::Click:
            // A missing clicker and a failed click are both logged, and the script carries on.
            if (!clicker() || !clicker()(action.target))
                log::error("input script line " + std::to_string(action.line) + ": '" +
                           log::printable(action.target) + "' could not be clicked");
            break;
        case Kind::Quit:
            // Only sets a flag, so further actions due in the same call still fire.
            Engine::current().quit();
            break;
    }
}

}  // namespace engine
