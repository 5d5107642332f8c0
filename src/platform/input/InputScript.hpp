#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/Input.hpp"

namespace engine {

// A text file of timed input actions, one a line, played in headless and windowed runs alike:
//   # a comment
//   0.5   press W            key down (names as keyName gives them)
//   2.0   release W
//   2.1   tap Space          down now, up a frame later
//   3.0   down 640 360       pointer 0 at screen pixels (origin bottom-left)
//   3.1   move 700 360
//   3.2   up 700 360
//   4.0   click Menu/PlayButton   a UI object by name or child path
//   f120  press LeftShift    at frame 120 instead of a time in real seconds
//   9.0   quit
struct ScriptAction {
    enum class Kind { Press, Release, Tap, PointerDown, PointerMove, PointerUp, Click, Quit };
    Kind kind;
    std::optional<double> atSeconds;
    std::optional<std::uint64_t> atFrame;
    Key key = Key::Unknown;
    Vec2 position;
    std::string target;
    int line = 0;
};

struct ParsedScript {
    std::vector<ScriptAction> actions;
    std::string error;  // "<file>:<line>: <what is wrong>"; empty when the script is sound
};

// Far above any script written by hand or made by a test; a larger file is refused before it is read.
inline constexpr std::uintmax_t kMaxInputScriptBytes = 8u << 20;

ParsedScript parseInputScript(const std::string& text, const std::string& fileName);
ParsedScript loadInputScript(const std::filesystem::path& file);

// Fires the script's actions when their time comes; called at the start of every frame, before input is
// applied. Clicks go through the clicker the UI installs: it finds the object by name or path, clicks it
// and reports whether that worked.
class InputScriptPlayer {
  public:
    using Clicker = std::function<bool(const std::string& pathOrName)>;

    explicit InputScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}

    static void setClicker(Clicker clicker);

    void fireDue(double realSeconds, std::uint64_t frame);
    bool finished() const { return next_ >= actions_.size() && pendingReleases_.empty(); }

  private:
    void fire(const ScriptAction& action);

    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    std::vector<Key> pendingReleases_;
};

}  // namespace engine
