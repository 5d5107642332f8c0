/*
 * Checks that labels bound to a language key get their text on a scene load, on a change of
 * language and on a direct refresh. Each test starts from a loaded "Menu" scene whose labels were
 * made with the text "unbound", so any other text proves that a refresh ran. The load is what
 * collects the bindings a later language change goes through, so whether a label is made before or
 * after it decides what a test sees.
 */
#include "localisation/LanguageTextUIHelper.hpp"

#include <gtest/gtest.h>

#include "localisation/LanguageFixture.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"

namespace {

using game::LanguageManager;
using game::LanguageTextUIHelper;
using game::TextTransform;

engine::Text& boundLabel(const char* name, const char* key, TextTransform transform,
                         engine::Transform* parent = nullptr) {
    engine::GameObject& object = engine::GameObject::create(name);
    if (parent) object.transform().setParent(parent);
    // The starting text tells a label that no refresh has reached from one that was refreshed to
    // an empty text.
    engine::Text& text = object.addComponent<engine::Text>("unbound");
    object.addComponent<LanguageTextUIHelper>(key, transform);
    return text;
}

engine::SceneBuild buildMenu(engine::Scene&) {
    boundLabel("Title", "CITY", TextTransform::UpperCase);
    engine::GameObject& panel = engine::GameObject::create("HiddenPanel");
    // The panel goes inactive first, and boundLabel sets the parent before it adds components, so
    // PanelLabel is under an inactive parent from the start.
    panel.setActive(false);
    boundLabel("PanelLabel", "HELLO", TextTransform::Capitalize, &panel.transform());
    // A binding with no Text beside it, which the refresh on load has to get past.
    engine::GameObject::create("NoLabel").addComponent<LanguageTextUIHelper>("HELLO", TextTransform::Default);
    co_return;
}

class BoundTexts : public testing_support::EngineFixture {
  protected:
    BoundTexts() {
        files.useCollection(testing_support::kSmallCollection);
        engine.registerScene("Menu", buildMenu);
        LanguageManager::instance();
        engine.loadSceneAsync("Menu");
        frames(2);
    }
    std::string textOf(const char* name) {
        // The argument true brings in labels on inactive objects; without it PanelLabel would not
        // be found.
        for (engine::Text* text : engine::GameObject::findObjectsOfType<engine::Text>(true))
            if (text->gameObject().name() == name) return text->text();
        ADD_FAILURE() << "no label " << name;
        return {};
    }

    testing_support::LanguageFiles files;
};

TEST_F(BoundTexts, ASceneLoadRefreshesEveryBindingHiddenOnesToo) {
    ASSERT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_EQ(textOf("Title"), "LONDON");
    EXPECT_EQ(textOf("PanelLabel"), "Hello");
    engine::GameObject* panel = nullptr;
    for (engine::GameObject* root : engine.activeScene().rootObjects())
        if (root->name() == "HiddenPanel") panel = root;
    ASSERT_NE(panel, nullptr);
    panel->setActive(true);
    EXPECT_EQ(textOf("PanelLabel"), "Hello");
}

TEST_F(BoundTexts, AChangeOfLanguageRefreshesTheCollectedBindings) {
    LanguageManager::instance()->setDefaultLanguage("TR");
    EXPECT_EQ(textOf("Title"), "İSTANBUL");
    EXPECT_EQ(textOf("PanelLabel"), "Merhaba");
    LanguageManager::instance()->setDefaultLanguage("DE");
    // A missing key empties the label instead of leaving the Turkish text of the step before.
    EXPECT_EQ(textOf("Title"), "") << "DE has no CITY";
    EXPECT_EQ(textOf("PanelLabel"), "Hallo");
}

TEST_F(BoundTexts, OnlyCollectedBindingsFollowAChange) {
    engine::Text& late = boundLabel("Late", "HELLO", TextTransform::Default);
    LanguageManager::instance()->setDefaultLanguage("TR");
    EXPECT_EQ(late.text(), "unbound") << "made after the scene load";
    game::LanguageDataManager::UpdateGUIAll();
    EXPECT_EQ(late.text(), "merhaba") << "the store's refresh finds every binding";
}

TEST_F(BoundTexts, ACopyBindsItsOwnLabel) {
    engine::Text& original = boundLabel("Original", "HELLO", TextTransform::UpperCase);
    original.getComponent<LanguageTextUIHelper>()->UpdateLanguage();
    engine::GameObject& copy = engine::GameObject::instantiate(original.gameObject());
    // Emptied so that "MERHABA" can come only from the refresh below. The original keeping "HELLO"
    // shows that the copied helper writes to the Text beside it and not to the one it was copied
    // from.
    copy.getComponent<engine::Text>()->setText("");
    LanguageManager::instance()->setDefaultLanguage("TR");
    copy.getComponent<LanguageTextUIHelper>()->UpdateLanguage();
    EXPECT_EQ(copy.getComponent<engine::Text>()->text(), "MERHABA");
    EXPECT_EQ(original.text(), "HELLO");
}

}  // namespace
