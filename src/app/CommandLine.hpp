#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the player or a test asked for on the command line.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;  // run this many frames, then quit
    float dt = 1.0f / 60.0f;     // fixed frame time of headless runs
    std::filesystem::path dataDir;
    std::filesystem::path resourcesDir;
    std::string scene;
    std::filesystem::path script;  // timed input actions to play
    std::string ads;               // "none" or "demo"; empty: demo in a window, none headless
    int width = 1280;              // window size, or screen size of a headless run
    int height = 720;
    bool fullscreen = false;
    bool autopilot = false;             // the game drives the player's car in every drive of the run
    std::optional<int> quality;         // graphics quality 1..3 for this run
    std::filesystem::path screenshot;   // write a PNG of frame atFrame, then quit
    std::optional<long> atFrame;        // 1 = the first frame; only with a screenshot
    std::optional<std::uint32_t> seed;  // every random draw of the drives; none: the machine's entropy
    // Drive every task of every level headless on a fresh save of its own and print how each went.
    bool levelCheck = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the flag or value at fault; empty when all is well
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace app
