#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// The development log: plain lines for developers on standard error and in a file of the data folder,
// never shown to the player.
namespace engine::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);
inline void info(std::string_view message) {
    write(Level::Info, message);
}
inline void warning(std::string_view message) {
    write(Level::Warning, message);
}
inline void error(std::string_view message) {
    write(Level::Error, message);
}
// Logs the exception being handled as an error: "<what failed>: <its message>". Call inside a catch or an
// unhandled_exception hook.
void currentException(std::string_view whatFailed);

// The text with every control character as '?': what outside input puts in a log line stays on that
// line and cannot drive the terminal.
std::string printable(std::string_view text);

// Also append every line to this file (empty path: no file). Returns false when it cannot be opened.
bool setFile(const std::filesystem::path& file);
// Standard error output on or off (tests switch it off to keep their output short).
void setEchoToStderr(bool on);

// Collects the lines written while it lives; tests use it to check what was reported.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;

  private:
    void add(std::string line);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace engine::log
