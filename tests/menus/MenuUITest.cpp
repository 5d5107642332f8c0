/*
 * Drives the garage menu as a player would and checks money text, free cash, quit question, save
 * warnings and level result. The hud, the dialog and the buttons come from the same scene
 * builders, and clicks are made by calling the events or invoking onClick. The parts find each
 * other through static instances and the installed settings store, so a test builds the dialog
 * before anything that may open it. Where a save fails, the tests expect the money unchanged and
 * the player told.
 */
#include "menus/MenuUI.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "core/PrefsManager.hpp"
#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MenuUIEvents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/MenuPanels.hpp"
#include "services/DialogPanel.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"

namespace game {
namespace {

using engine::GameObject;

class MenuUITest : public testing_support::MenuFixture {
  protected:
    // The static instances can outlast a test, so they are cleared before and after each one. With
    // an old MenuUI still registered, a new hud would count as a duplicate and remove itself.
    MenuUITest() {
        MenuUI::instance.reset();
        DialogPanel::instance.reset();
        LevelManager::instance.reset();
    }
    ~MenuUITest() override {
        MenuUI::instance.reset();
        DialogPanel::instance.reset();
        LevelManager::instance.reset();
    }

    engine::Transform& canvas() { return engine::RectTransform::create("Canvas").transform(); }
    MenuUI& menu() {
        MenuUI& hud = scenes::buildMenuUI(canvas());
        // One frame lets the new hud start, so its texts are filled and any notice is open when
        // the test looks.
        frames(1);
        return hud;
    }
    MenuUIEvents& events() { return GameObject::create("MainMenu").addComponent<MenuUIEvents>(); }
    DialogPanel& dialog() { return scenes::buildDialogPanel(canvas()); }
    // Upper case follows the collection's casing rules, whatever they make of "warning".
    static std::string warningTitle() {
        return LanguageManager::instance()->GetKeyValue("WARNING", TextTransform::UpperCase) + "!";
    }
};

TEST_F(MenuUITest, TheMoneyTextFollowsEveryMoneyChange) {
    MenuUI& hud = menu();
    EXPECT_EQ(hud.moneyText->text(), "0$");
    // No frame runs between the change and the check, so the text has to be refreshed by the money
    // change itself and not by a per-frame update.
    for (auto [money, shown] : {std::pair{6000, "6,000$"}, {1234567, "1,234,567$"}, {999, "999$"}}) {
        PrefsManager::setMoney(money);
        EXPECT_EQ(hud.moneyText->text(), shown);
    }
}

TEST_F(MenuUITest, ADestroyedHudStopsListeningAndADuplicateRemovesItself) {
    MenuUI& hud = menu();
    // This hud finds the instance taken and is gone after the frame that menu() runs, so the
    // returned reference is not used.
    menu();
    EXPECT_EQ(MenuUI::instance.get(), &hud);
    EXPECT_EQ(GameObject::findObjectsOfType<MenuUI>(true).size(), 1u);

    GameObject::destroy(hud.gameObject());
    frames(1);
    EXPECT_FALSE(MenuUI::instance);
    PrefsManager::setMoney(50);  // nothing left to refresh
    EXPECT_EQ(PrefsManager::money(), 50);
}

TEST_F(MenuUITest, TransparencyKeepsTheColourAndClampsTheAlpha) {
    MenuUI& hud = menu();
    EXPECT_FLOAT_EQ(hud.canvasBackground->color().a, 0.8f);
    const engine::Color before = hud.canvasBackground->color();
    // Values outside 0 to 1 are pulled to the nearer end: 1.5 gives 1 and -1 gives 0, while 0.3
    // passes as it is.
    for (auto [alpha, expected] : {std::pair{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}}) {
        hud.setTransparancy(alpha);
        engine::Color color = hud.canvasBackground->color();
        EXPECT_FLOAT_EQ(color.a, expected);
        EXPECT_EQ(color.r, before.r);
        EXPECT_EQ(color.b, before.b);
    }
}

TEST_F(MenuUITest, FreeCashThreeTimesAddsSixThousandAndTheTextFollows) {
    MenuUI& hud = menu();
    MenuUIEvents& buttons = events();
    const char* shown[] = {"2,000$", "4,000$", "6,000$"};
    for (const char* text : shown) {
        buttons.FreeCash();
        EXPECT_EQ(hud.moneyText->text(), text);
    }
    EXPECT_EQ(PrefsManager::money(), 6000);
}

TEST_F(MenuUITest, FreeCashPaysAtOnceWithoutAnyAdvert) {
    DialogPanel& panel = dialog();
    // Even with no advert ready the cash has to arrive at once, with no dialog in the way.
    adverts->ready = false;
    events().FreeCash();
    EXPECT_EQ(PrefsManager::money(), MenuUIEvents::kFreeCashAmount);
    EXPECT_EQ(adverts->rewardedShown, 0);
    EXPECT_FALSE(panel.canvas->activeSelf());
}

TEST_F(MenuUITest, FreeCashStopsAtTheLargestMoney) {
    constexpr int most = std::numeric_limits<int>::max();
    // With 2000 per click, most - 2001 ends at most - 1 and just fits. most - 1999 would pass the
    // limit by one, so it stops at most, and a player already there stays there.
    for (auto [before, after] : {std::pair{most - 2001, most - 1}, {most - 1999, most}, {most, most}}) {
        PrefsManager::setMoney(before);
        events().FreeCash();
        EXPECT_EQ(PrefsManager::money(), after) << before;
    }
}

TEST_F(MenuUITest, FreeCashThatCannotBeSavedPaysNothingAndSaysSo) {
    testing_support::TempDir dir;
    testing_support::FailingDisk disk;
    // The fixture's store lives in memory and has no disk writes that could fail, so this test
    // needs one in a folder.
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    DialogPanel& panel = dialog();
    // Writes are cut only around the click, so opening the store and building the dialog are not
    // affected.
    disk.allowWrites(0);
    events().FreeCash();
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    EXPECT_EQ(PrefsManager::money(), 0);
    ASSERT_TRUE(panel.canvas->activeSelf());
    EXPECT_EQ(panel.uiTextTitle->text(), warningTitle());
    EXPECT_EQ(
        panel.uiTextDescription->text(),
        "Your progress could not be saved, so nothing was changed. Check that the device has free space "
        "and try again.");
    // The warning is a notice and not a question, so it offers one button.
    EXPECT_FALSE(panel.uiButtonNegative->gameObject().activeSelf());
    engine::installSettings(nullptr);  // closed while the disk is there
}

TEST_F(MenuUITest, ASaveThatFellBackToMemoryIsToldOnceOnTheFirstMenu) {
    testing_support::TempDir dir;
    std::ofstream(dir / "plain-file") << "x";
    // A folder under a regular file cannot be made, not even by root.
    engine::installSettings(engine::SettingsStore::openInFolder(dir / "plain-file" / "data"));
    // The new store does not hold the fixture's language. It still takes values without a file
    // behind it, and loading again turns the texts Turkish, which shows that the notice is
    // translated.
    engine::settings().setString("Language", "TR");
    LanguageDataManager::instance().LoadLastSavedData();
    DialogPanel& panel = dialog();
    menu();
    ASSERT_TRUE(panel.canvas->activeSelf());
    EXPECT_EQ(panel.uiTextDescription->text(),
              "Kayıt dosyasına yazılamıyor. Oynayabilirsin, ancak ilerlemen bu sefer kaydedilmeyecek.");
    panel.uiButtonPositive->onClick.invoke();

    // The first hud has to be gone before the next is built, or the second would remove itself as
    // a duplicate and the check would prove nothing.
    GameObject::destroy(MenuUI::instance->gameObject());
    frames(1);
    menu();
    EXPECT_FALSE(panel.canvas->activeSelf()) << "once a run";
}

TEST_F(MenuUITest, ASaveOnFileIsNotMentioned) {
    testing_support::TempDir dir;
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    DialogPanel& panel = dialog();
    menu();
    EXPECT_FALSE(panel.canvas->activeSelf());
}

TEST_F(MenuUITest, TheQuitQuestionQuitsOnYesAndJustClosesOnNo) {
    DialogPanel& panel = dialog();
    MenuUIEvents& buttons = events();
    buttons.QuitApp();
    EXPECT_EQ(panel.uiTextTitle->text(), warningTitle());
    EXPECT_EQ(panel.uiTextDescription->text(), "Do you really want to quit the game?");
    EXPECT_EQ(panel.uiButtonPositive->gameObject().getComponentInChildren<engine::Text>(true)->text(), "YES");
    panel.uiButtonNegative->onClick.invoke();
    EXPECT_FALSE(panel.canvas->activeSelf());
    EXPECT_FALSE(engine.quitRequested());

    // Asking again after No shows that the dialog can be used a second time and that the earlier
    // answer has not settled this one.
    buttons.QuitApp();
    panel.uiButtonPositive->onClick.invoke();
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MenuUITest, TheBuiltMainMenuIsLabelledAndBoundToTheEvents) {
    // Built although its result is first read at the end: the quit button needs a dialog to open.
    DialogPanel& panel = dialog();
    scenes::MainMenuButtons buttons = scenes::buildMainMenu(canvas(), events());
    LanguageManager::instance()->onSceneLoaded("Garage");  // bound labels fill in after a load
    EXPECT_EQ(buttons.playButton.gameObject().name(), "playButton");
    EXPECT_EQ(buttons.freeCashButton.gameObject().getComponentInChildren<engine::Text>(true)->text(),
              "FREE CASH");
    buttons.freeCashButton.onClick.invoke();
    EXPECT_EQ(PrefsManager::money(), MenuUIEvents::kFreeCashAmount);
    buttons.quitButton.onClick.invoke();
    EXPECT_TRUE(panel.canvas->activeSelf());
}

// Adds a LevelManager with two unfinished levels, each worth 5000, so that the hud has an active
// level whose result it can show.
class MenuLevelResult : public MenuUITest {
  protected:
    MenuLevelResult() {
        GameObject& object = GameObject::create("LevelManager");
        // Kept inactive while the component is added and the levels are set, so the manager wakes
        // with its levels in place and activeLevel can be read right after.
        object.setActive(false);
        LevelManager& manager = object.addComponent<LevelManager>();
        std::vector<Level> levels(2);
        for (Level& each : levels) {
            each.ensureIds();
            each.reward = 5000;
        }
        manager.setLevels(std::move(levels));
        object.setActive(true);
        level = manager.activeLevel;
    }

    void completeTasks() {
        for (const LevelRecord* task : std::initializer_list<const LevelRecord*>{
                 &level->checkpoint, &level->drift, &level->park, &level->highway})
            task->completed();
        // Back to zero, so that any money a test sees later is the level's reward and nothing the
        // tasks may have paid.
        PrefsManager::setMoney(0);
    }
    // Opens the garage menu and gives its result panel the time to count up, pay and hide.
    void showResult() {
        menu();
        frames(kResultFrames);
    }
    // 300 frames have to outlast the count-up, the payment and the hiding together; if the panel
    // is made slower, this must grow with it.
    static constexpr int kResultFrames = 5 * 60;

    std::shared_ptr<Level> level;
};

TEST_F(MenuLevelResult, AllFourTasksDoneShowsTheLevelResultWhichPaysOnceAfterTheCountUp) {
    completeTasks();
    menu();
    const LevelCompleted& panel = MenuUI::instance->levelCompleted;
    // With the frame in menu() this makes four, enough for the panel to open and too few for the
    // reward to be paid.
    frames(3);
    EXPECT_TRUE(panel.panel->activeSelf());
    // The count-up still finishes while the scale is zero, so it must not depend on scaled time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "time stands still under the result";
    EXPECT_EQ(panel.title->text(), "Level 1");
    EXPECT_EQ(PrefsManager::money(), 0) << "paid once the count-up has shown the reward";
    frames(kResultFrames);
    EXPECT_FALSE(panel.panel->activeSelf()) << "hides by itself";
    // The hidden panel keeps its last text, where the reward is padded to five digits: 5000 reads
    // 05000.
    EXPECT_EQ(panel.reward->text(), "Reward: 05000$");
    EXPECT_EQ(level->status(), LevelStatus::Completed);
    EXPECT_EQ(PrefsManager::money(), 5000);
    EXPECT_FALSE(engine::Engine::current().loading()) << "no scene load from the garage";

    // A second hud on the same level stands for coming back to the garage. The level is Completed
    // by now, so the panel stays shut and the money stays at 5000.
    GameObject::destroy(MenuUI::instance->gameObject());
    frames(1);
    showResult();
    EXPECT_FALSE(MenuUI::instance->levelCompleted.panel->activeSelf()) << "a paid level is not shown again";
    EXPECT_EQ(PrefsManager::money(), 5000);
}

TEST_F(MenuLevelResult, UnfinishedTasksShowNothing) {
    // One task of four is done, which is not enough for a result.
    level->checkpoint.completed();
    showResult();
    EXPECT_FALSE(MenuUI::instance->levelCompleted.panel->activeSelf());
    EXPECT_EQ(level->status(), LevelStatus::InComplete);
}

TEST_F(MenuLevelResult, AResultThatCannotBeSavedPaysNothingAndSaysSo) {
    testing_support::TempDir dir;
    testing_support::FailingDisk disk;
    engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
    completeTasks();
    DialogPanel& question = dialog();
    // Cut after completeTasks, so the tasks count as done and it is the saving of the result that
    // fails. Status and reward go together: neither may change without the other.
    disk.allowWrites(0);
    showResult();
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    EXPECT_EQ(level->status(), LevelStatus::InComplete);
    EXPECT_EQ(PrefsManager::money(), 0);
    EXPECT_TRUE(question.canvas->activeSelf()) << "the failed write is told";
    // The store is let go here because dir and disk are destroyed at the end of the test, before
    // the fixture resets the services.
    engine::installSettings(nullptr);
}

}  // namespace
}  // namespace game
