// The test drive's first frames in a real window; run under xvfb-run. Without a display they skip.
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
#include "support/TempDir.hpp"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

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

class GuiRenderDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        engine::WindowSettings settings;
        settings.width = 160;
        settings.height = 120;
        if (!engine::Window::open(settings, error))
            GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
    }

    // The test drive's frame N, with an input script when given one.
    Shot shoot(int frame, const std::string& script = {}) {
        const std::filesystem::path file = dir.path() / ("drive" + std::to_string(frame) + ".png");
        std::string arguments = "--scene TestDrive --width " + std::to_string(kWidth) + " --height " +
                                std::to_string(kHeight) + " --screenshot " + file.string() + " --at-frame " +
                                std::to_string(frame) + " --data-dir " + dir.path().string();
        if (!script.empty()) {
            const std::filesystem::path scriptFile = dir.path() / "drive.txt";
            std::ofstream(scriptFile) << script;
            arguments += " --script " + scriptFile.string();
        }
        const testing_support::ProgramRun run = testing_support::runProgram(arguments);
        EXPECT_EQ(run.status, 0) << run.output;
        Shot shot;
        int channels = 0;
        stbi_uc* pixels = stbi_load(file.string().c_str(), &shot.width, &shot.height, &channels, 3);
        EXPECT_NE(pixels, nullptr) << run.output;
        if (!pixels) return shot;
        shot.rgb.assign(pixels, pixels + static_cast<std::size_t>(shot.width) * shot.height * 3);
        stbi_image_free(pixels);
        return shot;
    }

    testing_support::TempDir dir;
};

bool carPaint(const unsigned char* p) {
    return p[0] > 90 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}

bool sky(const unsigned char* p) {
    return p[2] > 150 && p[2] > p[0] + 40;
}

// Scene frames: the loading screens come first.
constexpr int kFirstLook = 150;

TEST_F(GuiRenderDrive, TheFirstFramesShowTheCarUnderTheSkyWithTheHudAround) {
    const Shot shot = shoot(kFirstLook);
    ASSERT_EQ(shot.width, kWidth);
    EXPECT_GT(shot.count(200, 180, 440, 330, carPaint), 2000) << "the car, centre bottom";
    EXPECT_GT(shot.count(200, 0, 440, 40, sky), 3000) << "sky above";
    // The steering wheel bottom left: its red top mark and its light hub over the dark road.
    const auto red = [](const unsigned char* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    EXPECT_GT(shot.count(75, 200, 92, 225, red), 30) << "the wheel's top mark";
    const auto hub = [](const unsigned char* p) { return p[0] > 130 && p[1] > 130 && p[2] > 130; };
    EXPECT_GT(shot.count(73, 266, 93, 286, hub), 40) << "the wheel's hub";
    const auto darkPedal = [](const unsigned char* p) { return p[0] + p[1] + p[2] < 120; };
    EXPECT_GT(shot.count(570, 270, 620, 330, darkPedal), 1200) << "the throttle pedal";
    const auto bright = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(shot.count(250, 10, 390, 60, bright), 100) << "the digital speed";
}

TEST_F(GuiRenderDrive, HoldingTheThrottleKeyDrivesTheCarAlong) {
    const Shot still = shoot(kFirstLook + 150);
    const Shot driven = shoot(kFirstLook + 150, "f" + std::to_string(kFirstLook) + " press W\nf" +
                                                    std::to_string(kFirstLook + 120) + " release W\n");
    ASSERT_EQ(still.width, kWidth);
    ASSERT_EQ(driven.width, kWidth);
    EXPECT_GT(driven.differing(still, 250, 10, 390, 60), 150) << "the speed shows a number other than 00";
    EXPECT_GT(driven.differing(still, 0, 200, kWidth, 360), 3000) << "the road moved under the car";
    EXPECT_GT(driven.count(200, 180, 440, 330, carPaint), 2000) << "the camera stays behind the car";
}

}  // namespace
