// Every label the garage shows fits its box, in English and in Turkish, measured with the game's font.
#include <gtest/gtest.h>

#include <string>

#include "core/PrefsManager.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/GarageSceneFixture.hpp"
#include "support/TextFit.hpp"

namespace {

// Walks through the garage's views by pressing buttons by name and reports the labels that
// overflow in each, once per language. Setup stores the language before the language data is
// loaded and the game started, so the first view already shows it. The walk is one chain: each
// press relies on the view the previous one left open.
class GarageTextFit : public testing_support::GarageSceneFixture,
                      public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        if (!fonts.available()) GTEST_SKIP() << "the game's font is not installed";
        engine::Canvas::setScreenSize({1920.0f, 1080.0f});  // the reference size: one canvas unit a pixel
        engine::settings().setString("Language", GetParam());
        game::LanguageDataManager::instance().LoadLastSavedData();
        startGame();
    }

    // These failures do not stop the test, so one run lists the overflowing labels of the whole
    // walk.
    void expectAllFit(const std::string& view) {
        for (const std::string& label : testing_support::overflowingLabels(fonts))
            ADD_FAILURE() << GetParam() << ", " << view << ": " << label;
    }

    engine::FontLibrary fonts;
};

TEST_P(GarageTextFit, InEveryView) {
    expectAllFit("main menu");
    press("levelButton");
    expectAllFit("level selection");
    press("levelPanelCloseButton");
    press("settingsButton");
    expectAllFit("settings");
    press("settingsCloseButton");
    press("garageButton");
    expectAllFit("showroom");
    // Each car's name and price in their boxes; round to the first car again.
    const std::size_t cars = game::GarageManager::instance->carList.size();
    // One press per car comes back to the start: with three cars the labels read 2, 3, 1.
    for (std::size_t car = 1; car <= cars; ++car) {
        press("nextButton");
        expectAllFit("showroom, car " + std::to_string(car % cars + 1));
    }
    press("nextButton");
    expectAllFit("showroom, a car for sale");
    press("buyCarButton");
    expectAllFit("dialog");
    press("uiButtonNegative");
    press("modificationButton");
    expectAllFit("modification dialog");
    press("uiButtonNegative");
    // Back to the first car, where the same button opens the categories instead of the dialog seen
    // on the car for sale.
    press("previousButton");
    press("modificationButton");
    expectAllFit("categories");
    for (const char* category : {"paintButton", "engineButton", "suspensionButton"}) {
        press(category);
        press("ScrollViewItem2");
        expectAllFit(category);
        // Returns to the category list, where the next round finds its button.
        press("backButton");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GarageTextFit, ::testing::Values("EN", "TR"));

}  // namespace
