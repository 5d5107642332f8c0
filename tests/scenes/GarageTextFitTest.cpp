// Every label the garage shows fits its box, in English and in Turkish, measured with the game's font.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PrefsManager.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/render/TextLayout.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/GarageSceneFixture.hpp"

namespace {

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

    // The labels shown now whose words pass their box's width or whose lines pass its height.
    std::vector<std::string> overflowing() {
        std::vector<std::string> found;
        for (engine::Text* text : engine::GameObject::findObjectsOfType<engine::Text>()) {
            if (text->text().empty() || !text->gameObject().activeInHierarchy()) continue;
            const engine::Rect box = text->gameObject().getComponent<engine::RectTransform>()->screenRect();
            const int size = text->fontSize();
            const auto measure = [&](std::string_view run) { return fonts.measure(run, size); };
            const std::vector<std::string> lines = engine::wrapLines(text->text(), box.width, measure);
            float widest = 0.0f;
            for (const std::string& line : lines)
                widest = std::max(widest, measure(line));
            const float height =
                static_cast<float>(fonts.lineSkip(size)) * static_cast<float>(lines.size() - 1) +
                static_cast<float>(fonts.lineHeight(size));
            if (widest > box.width + 1.0f || height > box.height + 2.0f)
                found.push_back(
                    text->gameObject().name() + " \"" + text->text() + "\" needs " +
                    std::to_string(std::lround(widest)) + "x" + std::to_string(std::lround(height)) + " in " +
                    std::to_string(std::lround(box.width)) + "x" + std::to_string(std::lround(box.height)));
        }
        return found;
    }

    void expectAllFit(const std::string& view) {
        for (const std::string& label : overflowing())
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
    press("nextButton");
    expectAllFit("showroom, a car for sale");
    press("buyCarButton");
    expectAllFit("dialog");
    press("uiButtonNegative");
    press("modificationButton");
    expectAllFit("modification dialog");
    press("uiButtonNegative");
    press("previousButton");
    press("modificationButton");
    expectAllFit("categories");
    for (const char* category : {"paintButton", "engineButton", "suspensionButton"}) {
        press(category);
        press("ScrollViewItem2");
        expectAllFit(category);
        press("backButton");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GarageTextFit, ::testing::Values("EN", "TR"));

}  // namespace
