// The program in a real window, under xvfb-run; without a display the tests skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramShot.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::ProgramRun;
using testing_support::runProgram;

// Skipping in SetUp keeps the test body from running at all, so no program is launched where it
// could not open a window.
class GuiRenderProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!testing_support::displayAvailable(error))
            GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
    }

    testing_support::TempDir dir;
};

TEST_F(GuiRenderProgram, AScreenshotThatCannotBeWrittenEndsWithStatusOne) {
    // The parent folders do not exist, so the write fails whatever rights the user running the
    // tests has.
    ProgramRun run =
        runProgram("--width 320 --height 180 --screenshot " +
                   (dir.path() / "no" / "such" / "x.png").string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("x.png"), std::string::npos) << run.output;
}

// Resources without texts: the window says why the game cannot start, in light text on the dark screen.
TEST_F(GuiRenderProgram, ABrokenInstallIsExplainedOnScreenAndTheRunFails) {
    // Only the content folder is copied, so the game's data is present and the fault comes from
    // what was left out.
    const std::filesystem::path resources = dir.path() / "resources";
    std::filesystem::create_directories(resources);
    std::filesystem::copy(std::filesystem::path(REDLINE_SOURCE_RESOURCES) / "content", resources / "content",
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path file = dir.path() / "fault.png";
    ProgramRun run =
        runProgram("--width 640 --height 360 --resources " + resources.string() + " --screenshot " +
                   file.string() + " --at-frame 10 --data-dir " + (dir.path() / "data").string());
    // The run must fail even though its picture is written: status 1 here reports the broken
    // install, not the screenshot.
    EXPECT_EQ(run.status, 1) << run.output;
    const testing_support::Shot shot = testing_support::readShot(file);
    // The regions and the limit below are worked out for a picture of 640 by 360, so another size
    // ends the test here.
    ASSERT_EQ(shot.width, 640) << run.output;
    // All three colour channels must be bright, so a strongly coloured pixel such as pure red does
    // not count as text.
    const auto light = [](const unsigned char* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; };
    EXPECT_GT(shot.count(40, 60, 600, 300, light), 300) << "the explanation is written";
    // At most a quarter of the 230400 pixels, 57600, may be light. A blank white window would pass
    // the check above but fails this one.
    EXPECT_LT(shot.count(0, 0, 640, 360, light), 640 * 360 / 4) << "on a dark screen";
}

}  // namespace
