// The garage drawn in a real window, in English and Turkish; run under xvfb-run. Without a display the
// tests skip. Set REDLINE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/Share.hpp"
#include "support/ProgramShot.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::Shot;

// Runs the program with a script of timed clicks, takes its picture at a fixed frame and counts
// pixels of a given colour inside fixed boxes. The boxes are measured at this picture size, so
// size and boxes have to change together. Where a test is about a change, it takes two pictures
// and counts the pixels that differ. Tests assert the picture's width before counting, so a
// picture of another size is not measured with these boxes.
constexpr int kWidth = 640;
constexpr int kHeight = 360;
// The garage is up and its loading screen gone well before five seconds.
constexpr const char* kIntoGarage = "5.0 click garageButton\n";
// The frame that is photographed. It has to come after the last scripted click, at 6.5, has shown
// its effect.
constexpr int kAfterClicks = 420;

// The boxes, in the 640x360 picture, of the car on its stand and the buttons.
struct Box {
    // Left, top, right and bottom in pixels, with y growing downwards.
    int x0, y0, x1, y1;
};
constexpr Box kCar{300, 130, 540, 240};
constexpr Box kBack{9, 8, 77, 31};
constexpr Box kBottomButtons{144, 324, 325, 348};
constexpr Box kShare{530, 326, 624, 346};
// Under the car, on the turntable's glass.
constexpr Box kReflection{300, 240, 520, 290};

bool red(const unsigned char* p) {
    return p[0] > 120 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}
// Green above 90 keeps the stock red out, and blue below 90 keeps out white and grey.
bool gold(const unsigned char* p) {
    return p[0] > 140 && p[1] > 90 && p[2] < 90 && p[0] > p[1];
}
// The car's red, faint over grey.
bool dimRed(const unsigned char* p) {
    // The upper limit shuts out the full paint colour, and the lead of 15 shuts out plain grey:
    // (70, 50, 50) counts, (200, 60, 60) and (60, 60, 60) do not.
    return p[0] < 160 && p[0] > p[1] + 15 && p[0] > p[2] + 15;
}
// Blue must be more than double red, so white lettering does not count.
bool blue(const unsigned char* p) {
    return p[2] > 140 && p[2] > p[0] * 2;
}
bool white(const unsigned char* p) {
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

class GuiRenderGarage : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        if (!testing_support::displayAvailable(error))
            GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
    }

    // The garage after a script, in a language chosen with the main menu's flag first.
    Shot shoot(const std::string& name, const std::string& script, bool turkish = false,
               const std::string& prefix = {}) {
        // The flag is in the main menu, so this click at 3.0 has to come before the script's own
        // clicks, which start at 5.0 and leave that menu.
        const std::string language = turkish ? std::string("3.0 click languageButton") + '\n' : std::string();
        Shot shot = testing_support::shootProgram(
            dir.path(), name,
            "--ads none --width " + std::to_string(kWidth) + " --height " + std::to_string(kHeight),
            kAfterClicks, language + script, prefix);
        // The folder must already exist, because a failed copy throws. A picture of the same name
        // from an earlier run is replaced.
        if (const char* keep = std::getenv("REDLINE_SHOT_DIR"))
            std::filesystem::copy_file(dir.path() / (name + ".png"),
                                       std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return shot;
    }

    static int count(const Shot& shot, Box box, bool (*test)(const unsigned char*)) {
        return shot.count(box.x0, box.y0, box.x1, box.y1, test);
    }
    static int differing(const Shot& a, const Shot& b, Box box) {
        return a.differing(b, box.x0, box.y0, box.x1, box.y1);
    }

    // The shots of one test share this folder and are stored by name, so each needs a name of its
    // own.
    testing_support::TempDir dir;
};

TEST_F(GuiRenderGarage, TheShowroomShowsTheCarAndItsControlsInEitherLanguage) {
    const Shot english = shoot("showroom_en", kIntoGarage);
    const Shot turkish = shoot("showroom_tr", kIntoGarage, true);
    ASSERT_EQ(english.width, kWidth);
    ASSERT_EQ(turkish.width, kWidth);
    EXPECT_GT(count(english, kCar, red), 2500) << "the red car on its stand";
    EXPECT_GT(count(english, kReflection, dimRed), 1500) << "and faintly in the turntable's glass";
    EXPECT_GT(count(english, kBack, white), 20) << "the back button's caption";
    EXPECT_GT(differing(english, turkish, kBottomButtons), 100) << "MODIFY/VIEW read DEĞİŞTİR/İNCELE";
    // The captions may differ but the car may not; the allowance of 200 covers small differences
    // between two runs.
    EXPECT_LT(differing(english, turkish, kCar), 200) << "the same car";
}

TEST_F(GuiRenderGarage, ATriedOnPaintAndSpoilerChangeTheCar) {
    const std::string paints =
        std::string(kIntoGarage) + "5.5 click modificationButton\n6.0 click paintButton\n";
    // Opens the paint list without choosing anything, so the gold shot differs from it by one
    // click.
    const Shot stock = shoot("paint_stock", paints);
    const Shot goldPaint = shoot("paint_gold", paints + "6.5 click ScrollViewItem4\n");
    const Shot wing = shoot("spoiler_wing", std::string(kIntoGarage) +
                                                "5.5 click modificationButton\n6.0 click spoilerButton\n"
                                                "6.5 click ScrollViewItem3\n");
    ASSERT_EQ(goldPaint.width, kWidth);
    // Shows that the stock car is red here; without this, the missing red in the gold shot would
    // prove nothing.
    EXPECT_GT(count(stock, kCar, red), 2500);
    EXPECT_LT(count(goldPaint, kCar, red), 500) << "no red left on the body";
    EXPECT_GT(count(goldPaint, kCar, gold), 3000) << "the body is gold";
    // The box starts at y 60, well above the car's own box at 130, to take in a wing standing over
    // the body.
    EXPECT_GT(differing(wing, stock, {120, 60, 520, 240}), 150) << "the wing stands on the boot";
}

TEST_F(GuiRenderGarage, TheLevelPanelReadsInEitherLanguage) {
    const Shot english = shoot("levels_en", "5.0 click levelButton\n");
    const Shot turkish = shoot("levels_tr", "5.0 click levelButton\n", true);
    ASSERT_EQ(english.width, kWidth);
    EXPECT_GT(count(english, {200, 8, 440, 30}, white), 100) << "the title";
    EXPECT_GT(differing(english, turkish, {200, 8, 440, 30}), 100) << "CHOOSE A TASK reads GÖREV SEÇ";
}

TEST_F(GuiRenderGarage, TheSharedPictureShowsTheCarWithoutTheInterface) {
    // Pointing the program's cache at the test's folder makes the shared picture land where the
    // test can read it and leaves the user's cache alone. The space after the path parts the
    // setting from the command that follows.
    const std::filesystem::path cache = dir.path() / "cache";
    const Shot viewing =
        shoot("viewing", std::string(kIntoGarage) + "5.5 click seeButton\n6.0 click shareButton\n", false,
              "XDG_CACHE_HOME=" + cache.string() + " ");
    ASSERT_EQ(viewing.width, kWidth);
    // Drawn again after the picture, the back button with a background that reads over the car.
    EXPECT_GT(count(viewing, kBack, red), 600);
    EXPECT_GT(count(viewing, kShare, blue), 600);
    // Read from the program's cache, not from the screen. The counts above show both buttons on
    // screen, which gives the zeros below their meaning.
    const Shot shared = testing_support::readShot(cache / "redline-garage" / "screen_shot_cache.png");
    ASSERT_EQ(shared.width, kWidth);
    EXPECT_GT(count(shared, kCar, red), 2500) << "the car is in the picture";
    EXPECT_EQ(count(shared, kBack, red), 0) << "no back button";
    EXPECT_EQ(count(shared, kShare, blue), 0) << "no share button";
}

}  // namespace
