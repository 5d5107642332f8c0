#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/window/Window.hpp"
#include "support/ProgramRun.hpp"

namespace testing_support {

// A screenshot read back, top row first.
struct Shot {
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;

    const unsigned char* at(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
    }
    // Pixels of a box (top-left origin, as the PNG) that pass a test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const unsigned char*)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(at(x, y)) ? 1 : 0;
        return n;
    }
    // Pixels of a box that differ clearly from the same box of another shot.
    int differing(const Shot& other, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char *p = at(x, y), *q = other.at(x, y);
                n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40 ? 1 : 0;
            }
        return n;
    }
};

// Whether a window can open here; the screenshot suites skip without one.
inline bool displayAvailable(std::string& error) {
    engine::WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    return engine::Window::open(settings, error) != nullptr;
}

// A PNG read back; an empty shot (and a test failure) when it cannot be read.
inline Shot readShot(const std::filesystem::path& file) {
    Shot shot;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &shot.width, &shot.height, &channels, 3);
    EXPECT_NE(pixels, nullptr) << file;
    if (!pixels) return shot;
    shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 3);
    stbi_image_free(pixels);
    return shot;
}

// Runs the game in a window with these arguments and an input script (when given), writing frame N
// as `name`.png in the folder, and reads it back. `environment` goes in front of the command
// ("NAME=value ").
inline Shot shootProgram(const std::filesystem::path& folder, const std::string& name,
                         const std::string& arguments, int frame, const std::string& script = {},
                         const std::string& environment = {}) {
    const std::filesystem::path file = folder / (name + ".png");
    std::string command = arguments + " --screenshot " + file.string() + " --at-frame " +
                          std::to_string(frame) + " --data-dir " + (folder / name).string();
    if (!script.empty()) {
        const std::filesystem::path scriptFile = folder / (name + ".txt");
        std::ofstream(scriptFile) << script;
        command += " --script " + scriptFile.string();
    }
    const ProgramRun run = runCommand(environment + REDLINE_BINARY + " " + command);
    EXPECT_EQ(run.status, 0) << run.output;
    return readShot(file);
}

}  // namespace testing_support
