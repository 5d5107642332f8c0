/*
 * Turns the argument list into an Options value, or into one line saying what is wrong with it.
 * parseCommandLine walks the arguments once: plain switches are set directly, while a flag that
 * takes a value is looked up in a table of setters, each of which checks its text and stores it. A
 * setter reports failure by returning a description of what it expected, and an empty string means
 * success. The first bad argument ends the walk. Once all are read, combinations are checked, and
 * only then does a level check overwrite the options it dictates.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "platform/log/Log.hpp"

namespace app {
namespace {

// The error is one line on the terminal, whatever bytes the arguments hold.
using engine::log::printable;

// The whole text must be the number: from_chars skips no leading space and takes no plus sign, and
// the end test refuses leftovers, so "12" passes while "12x", " 12", "+12" and an empty string
// fail. A number too large for a long fails through ec.
bool parseLong(const std::string& text, long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", which isfinite turns away. NaN matters most: it compares
// false with everything, so a range test such as dt <= 0 or dt > 1 would let it through.
bool parseFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

using ValueSetter = std::function<std::string(Options&, const std::string&)>;

// Builds a setter for a whole number from min to max, both ends included. The range is tested
// before store runs, which is what lets the callers' store functions cast to a narrower type
// without changing the value.
ValueSetter wholeNumber(long min, long max, std::string expected, std::function<void(Options&, long)> store) {
    // Captured by copy, because the setter stays in the table long after this function's
    // parameters are gone.
    return [=](Options& o, const std::string& v) -> std::string {
        long number = 0;
        if (!parseLong(v, number) || number < min || number > max) return expected;
        store(o, number);
        return "";
    };
}

// The table is built on the first call and shared afterwards. The parser relies on that: it
// compares an iterator from one call with end() from another, which is valid only for the same
// map.
const std::map<std::string, ValueSetter>& valueFlags() {
    static const std::map<std::string, ValueSetter> flags = {
        {"--frames",
         [](Options& o, const std::string& v) -> std::string {
             long frames = 0;
             // Zero is a real request here; a run without the flag leaves the optional empty
             // instead.
             if (!parseLong(v, frames) || frames < 0) return "a whole number of frames, 0 or more";
             o.frames = frames;
             return "";
         }},
        {"--dt",
         [](Options& o, const std::string& v) -> std::string {
             float dt = 0;
             if (!parseFloat(v, dt) || dt <= 0.0f || dt > 1.0f) return "seconds above 0 and at most 1";
             o.dt = dt;
             return "";
         }},
        {"--data-dir",
         [](Options& o, const std::string& v) -> std::string {
             // An empty path stands for "flag not given" in conflicts(), so an empty value cannot
             // be accepted as a choice. The other path and name flags follow the same rule.
             if (v.empty()) return "a folder";
             o.dataDir = v;
             return "";
         }},
        {"--resources",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "a folder";
             o.resourcesDir = v;
             return "";
         }},
        {"--script",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "a file of timed input actions";
             o.script = v;
             return "";
         }},
        {"--ads",
         [](Options& o, const std::string& v) -> std::string {
             if (v != "none" && v != "demo") return "none or demo";
             o.ads = v;
             return "";
         }},
        {"--scene",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "a scene name";
             o.scene = v;
             return "";
         }},
        {"--width", wholeNumber(160, 16384, "a width in pixels, 160 to 16384",
                                [](Options& o, long n) { o.width = static_cast<int>(n); })},
        {"--height", wholeNumber(120, 16384, "a height in pixels, 120 to 16384",
                                 [](Options& o, long n) { o.height = static_cast<int>(n); })},
        {"--quality", wholeNumber(1, 3, "a quality level 1, 2 or 3",
                                  [](Options& o, long n) { o.quality = static_cast<int>(n); })},
        {"--seed", wholeNumber(0, UINT32_MAX, "a whole number, 0 to 4294967295",
                               [](Options& o, long n) { o.seed = static_cast<std::uint32_t>(n); })},
        {"--at-frame",
         wholeNumber(1, 100000000, "a frame number, 1 or more", [](Options& o, long n) { o.atFrame = n; })},
        {"--screenshot",
         [](Options& o, const std::string& v) -> std::string {
             if (v.empty()) return "a PNG file to write";
             o.screenshot = v;
             return "";
         }},
    };
    return flags;
}

// Flags that only make sense together.
std::string conflicts(const Options& o) {
    // These tests need the options as typed. parseCommandLine forces ads to "none" for a level
    // check afterwards; done earlier, that would hide a contradicting --ads demo.
    if (o.levelCheck) {
        // It plays on a save of its own, so the player's money and progress are never touched.
        if (!o.dataDir.empty()) return "--level-check plays on a fresh save of its own: no --data-dir";
        if (!o.script.empty() || !o.scene.empty())
            return "--level-check drives by itself: no --script or --scene";
        if (!o.screenshot.empty()) return "--level-check runs headless: no --screenshot";
        if (o.ads == "demo") return "--level-check wins without adverts: no --ads demo";
    }
    // Tests whether the flag was given, not its number.
    if (o.atFrame && o.screenshot.empty()) return "--at-frame needs --screenshot";
    if (o.headless && !o.screenshot.empty())
        return "--screenshot needs a window: a headless run draws nothing";
    // The screenshot frame defaults to 1, so --frames 0 with --screenshot is refused, as is
    // --frames 5 with --at-frame 10, while --frames 10 with --at-frame 10 passes.
    if (!o.screenshot.empty() && o.frames && *o.frames < o.atFrame.value_or(1))
        return "--frames ends the run before the --screenshot frame";
    return "";
}

}  // namespace

// A flag given twice keeps its last value, though each value must be valid. On an error the
// options hold whatever was read so far, so callers look at error first.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing goes on after --help, so a bad argument later in the list is still reported.
            result.options.help = true;
            continue;
        }
        if (flag == "--headless") {
            result.options.headless = true;
            continue;
        }
        if (flag == "--fullscreen") {
            result.options.fullscreen = true;
            continue;
        }
        if (flag == "--autopilot") {
            result.options.autopilot = true;
            continue;
        }
        if (flag == "--level-check") {
            result.options.levelCheck = true;
            continue;
        }
        auto setter = valueFlags().find(flag);
        if (setter == valueFlags().end()) {
            result.error = "unknown flag '" + printable(flag) + "' (see --help)";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = flag + " needs a value";
            return result;
        }
        // The next argument is consumed as the value even when it looks like a flag: "--frames
        // --headless" complains about the value '--headless' and does not switch headless on.
        const std::string& value = arguments[++i];
        std::string expected = setter->second(result.options, value);
        if (!expected.empty()) {
            result.error = "bad value '" + printable(value) + "' for " + flag + ": expected " + expected;
            return result;
        }
    }
    result.error = conflicts(result.options);
    if (result.options.levelCheck) {
        result.options.headless = true;
        result.options.autopilot = true;
        result.options.ads = "none";
    }
    return result;
}

// Written by hand, not drawn from the setter table or from Options, so a new flag, range or
// default has to be changed here too.
std::string usageText() {
    return "usage: redline [flags]\n"
           "  --help             show this text\n"
           "  --headless         no window and no sound device; fixed frame time\n"
           "  --frames N         quit after N frames\n"
           "  --dt SECONDS       frame time of a headless run (default 1/60)\n"
           "  --data-dir DIR     folder of the save and the log (default $XDG_DATA_HOME/redline-garage)\n"
           "  --resources DIR    folder of the game's resources\n"
           "  --scene NAME       scene to open after start-up\n"
           "  --script FILE      play a file of timed input actions (keys, pointer, clicks on UI objects)\n"
           "  --ads none|demo    advert stand-ins: demo shows overlays (default in a window), none never has "
           "one\n"
           "  --width N          window width in pixels (default 1280)\n"
           "  --height N         window height in pixels (default 720)\n"
           "  --fullscreen       full screen at the desktop's size\n"
           "  --autopilot        the game drives the player's car through every drive of the run\n"
           "  --quality 1..3     graphics quality for this run (1: fastest, 3: shadows and smooth edges)\n"
           "  --screenshot FILE  write a PNG of one frame, then quit (needs a window, not --headless)\n"
           "  --at-frame N       the frame for --screenshot (default 1)\n"
           "  --seed N           seed of every random draw of the drives (traffic, parked cars), so a run\n"
           "                     plays out the same each time\n"
           "  --level-check      drive every task of every level headless by autopilot, on a fresh save of\n"
           "                     its own, and print a table of the results (seed 1 unless --seed is given)\n";
}

}  // namespace app
