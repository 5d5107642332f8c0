/*
 * Drives the dialog through Show, direct onClick calls and one scene load, then checks visibility,
 * captions and which callbacks ran. Each test gets a newly built panel on a canvas of its own. The
 * state that outlives a test is the static DialogPanel::instance, so the fixture clears it on both
 * sides of the test. Apart from the load, no frames are run: showing, hiding and answering take
 * effect within the call.
 */
#include "services/DialogPanel.hpp"

#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/MenuPanels.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;

std::string caption(const engine::Ref<engine::Button>& button) {
    return button->gameObject().getComponentInChildren<engine::Text>(true)->text();
}

bool shown(const engine::Ref<engine::Button>& button) {
    return button->gameObject().activeSelf();
}

class DialogPanelTest : public testing_support::EngineFixture {
  protected:
    // The comma operator clears the static instance before the panel is built, so that the new
    // panel cannot be taken for a duplicate. It has to happen in the initialiser list because
    // dialog is a reference and is bound there.
    DialogPanelTest() : dialog((DialogPanel::instance.reset(), scenes::buildDialogPanel(canvas()))) {}
    // Runs before the base class destroys the engine, so the static reference is dropped while the
    // panel's world still exists.
    ~DialogPanelTest() override { DialogPanel::instance.reset(); }

    static engine::Transform& canvas() { return engine::RectTransform::create("Canvas").transform(); }
    bool open() const { return dialog.canvas->activeSelf(); }

    DialogPanel& dialog;
};

TEST_F(DialogPanelTest, StartsHiddenAndShowsItsTexts) {
    EXPECT_FALSE(open());
    dialog.Show(
        "TITLE", "text", "YES", "NO", [] {}, [] {});
    EXPECT_TRUE(open());
    EXPECT_EQ(dialog.uiTextTitle->text(), "TITLE");
    EXPECT_EQ(dialog.uiTextDescription->text(), "text");
    EXPECT_EQ(caption(dialog.uiButtonPositive), "YES");
    EXPECT_EQ(caption(dialog.uiButtonNegative), "NO");
    EXPECT_TRUE(shown(dialog.uiButtonPositive));
    EXPECT_TRUE(shown(dialog.uiButtonNegative));
}

TEST_F(DialogPanelTest, APositiveCallbackOnlyHidesTheNegativeButtonAndRunsOnceAfterHiding) {
    int runs = 0;
    // Starts as true, so a false afterwards can only have been written by the callback while the
    // panel was already hidden.
    bool openDuringCallback = true;
    dialog.Show("T", "D", "OK", "NO", [&] { ++runs, openDuringCallback = open(); }, {});
    EXPECT_FALSE(shown(dialog.uiButtonNegative));
    ASSERT_TRUE(shown(dialog.uiButtonPositive));

    dialog.uiButtonPositive->onClick.invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(openDuringCallback) << "hidden before the callback runs";
    EXPECT_FALSE(open());
}

TEST_F(DialogPanelTest, OnlyTheCallbacksOfTheLastShowRun) {
    int first = 0, second = 0, no = 0;
    dialog.Show(
        "A", "a", "YES", "NO", [&] { ++first; }, [&] { ++no; });
    dialog.Show(
        "B", "b", "YES", "NO", [&] { ++second; }, [&] { ++no; });
    dialog.uiButtonPositive->onClick.invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(no, 0);
    // The button that was not clicked is checked as well: a Show that added its listener without
    // dropping the previous one would leave two here.
    EXPECT_EQ(dialog.uiButtonNegative->onClick.listenerCount(), 1u);
}

TEST_F(DialogPanelTest, ACallbackMayOpenTheDialogAgain) {
    int answered = 0;
    // The inner Show runs while the positive button's click is still being handled and replaces
    // that button's own listener. The panel stays open because hiding comes before the callback;
    // hiding afterwards would close the second question at once.
    dialog.Show("A", "a", "NEXT", "", [&] { dialog.Show("B", "b", "", "DONE", {}, [&] { ++answered; }); },
                {});
    dialog.uiButtonPositive->onClick.invoke();
    EXPECT_TRUE(open());
    EXPECT_EQ(dialog.uiTextTitle->text(), "B");
    EXPECT_FALSE(shown(dialog.uiButtonPositive));
    EXPECT_EQ(caption(dialog.uiButtonNegative), "DONE");
    dialog.uiButtonNegative->onClick.invoke();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(open());
}

TEST_F(DialogPanelTest, WithoutCallbacksThereIsNoButtonAndWithEmptyCaptionsThereAre) {
    dialog.Show("T", "D", "YES", "NO", {}, {});
    EXPECT_TRUE(open());
    EXPECT_FALSE(shown(dialog.uiButtonPositive));
    EXPECT_FALSE(shown(dialog.uiButtonNegative));

    // The callback decides whether a button appears, not its caption: empty captions with
    // callbacks still give two visible buttons.
    dialog.Show(
        "T", "D", "", "", [] {}, [] {});
    EXPECT_TRUE(shown(dialog.uiButtonPositive));
    EXPECT_TRUE(shown(dialog.uiButtonNegative));
    EXPECT_EQ(caption(dialog.uiButtonPositive), "");
}

TEST_F(DialogPanelTest, SurvivesLoadsAndADuplicateRemovesItself) {
    engine.registerScene("Other", [](engine::Scene&) -> engine::SceneBuild {
        scenes::buildDialogPanel(canvas());
        co_return;
    });
    engine.loadSceneAsync("Other");
    frames(5);
    ASSERT_FALSE(engine.loading());
    EXPECT_EQ(DialogPanel::instance.get(), &dialog);
    // Inactive objects are presumably irrelevant to survival, but one remaining panel that is
    // still the instance means the first outlived the load and the scene's copy is gone.
    EXPECT_EQ(GameObject::findObjectsOfType<DialogPanel>(true).size(), 1u);
}

}  // namespace
}  // namespace game
