// The driving scene's first frames in a real window; run under xvfb-run. Without a display they skip.
#include <gtest/gtest.h>

#include <string>

#include "support/ProgramShot.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::Shot;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class GuiRenderDrive : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!testing_support::displayAvailable(error))
            GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
    }

    // The driving scene's frame N, with an input script when given one.
    Shot shoot(int frame, const std::string& script = {}) {
        return testing_support::shootProgram(
            dir.path(), "drive" + std::to_string(frame),
            "--scene Scene --width " + std::to_string(kWidth) + " --height " + std::to_string(kHeight), frame,
            script);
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
    // Down the street between the buildings.
    EXPECT_GT(shot.count(295, 40, 345, 110, sky), 400) << "sky above the street";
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
    EXPECT_GT(driven.differing(still, 0, 40, kWidth, 360), 6000) << "the street moved past the car";
    EXPECT_GT(driven.count(200, 180, 440, 330, carPaint), 2000) << "the camera stays behind the car";
}

}  // namespace
