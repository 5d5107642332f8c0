// The success, failure and continuation panels over a drive, on a fixed clock: what they show, when time
// stands still, what they pay and where they lead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/GamePlayUIController.hpp"
#include "localisation/LanguageManager.hpp"
#include "menus/MenuAnimations.hpp"
#include "menus/MenuFixture.hpp"
#include "platform/render/FontLibrary.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/LoadingScreen.hpp"
#include "scenes/ResultPanels.hpp"
#include "services/LoadingManager.hpp"
#include "support/TextFit.hpp"

namespace {

using engine::Time;
using game::LevelCompleted;
using game::RebirthPanel;

// Fixture that builds a HUD with the panels in "Scene" and registers an empty "Garage" for them to
// lead to. The HUD, the offer and the loading manager are reached through static instances that
// outlive a test, so they are cleared before the scene is built and again afterwards; otherwise a
// test could meet the objects of the one before.
class ResultPanels : public testing_support::MenuFixture {
  protected:
    ResultPanels() {
        game::GamePlayUIController::controller.reset();
        RebirthPanel::instance.reset();
        game::LoadingManager::instance.reset();
        scenes::buildLoadingManager("");
        engine.registerScene("Garage", [](engine::Scene&) -> engine::SceneBuild { co_return; });
        engine.registerScene("Scene", [this](engine::Scene&) -> engine::SceneBuild {
            auto& hud = engine::GameObject::create("HUD").addComponent<game::GamePlayUIController>();
            // The HUD object runs the success panel's routine: tests pass what completed.Init
            // returns to owner->startRoutine.
            owner = hud;
            scenes::ResultPanels built = scenes::buildResultPanels(hud);
            completed = built.levelCompleted;
            failed = built.levelFailed;
            co_return;
        });
        engine.loadSceneAsync("Scene");
        // The load is asynchronous, so a few frames must pass before the panels exist. The checks
        // below are EXPECT because gtest's fatal ASSERT cannot be used in a constructor.
        frames(5);
        EXPECT_EQ(activeScene(), "Scene");
        EXPECT_TRUE(completed.panel && RebirthPanel::instance);
    }
    ~ResultPanels() override {
        game::GamePlayUIController::controller.reset();
        RebirthPanel::instance.reset();
        game::LoadingManager::instance.reset();
    }

    // Turns seconds into whole frames at 60 a second. Adding 0.5 before the cut rounds to the
    // nearest frame, so a float product just under a whole number loses no frame: 4.3 gives 258.
    void seconds(float real) { frames(static_cast<int>(real * 60.0f + 0.5f)); }
    std::string activeScene() { return engine.activeScene().name(); }
    RebirthPanel& rebirth() { return *RebirthPanel::instance; }
    // Opens the offer and runs until its countdown runs.
    void offer() {
        rebirth().Show("Add 5 seconds", [this](bool result) { answers.push_back(result); });
        seconds(0.5f);
    }

    engine::Ref<game::GamePlayUIController> owner;
    LevelCompleted completed;
    game::LevelFailed failed;
    // A list and not a flag, so that no answer, one answer and a repeated answer can be told
    // apart.
    std::vector<bool> answers;
};

TEST_F(ResultPanels, TheSuccessPanelCountsUpOnRealTimeWhileTimeStandsStillPaysOnceAndReturnsToTheGarage) {
    int paid = 0;
    // Init gives back a routine, and the panel's steps happen as frames run, which is why the time
    // scale is still 1 right after the start.
    owner->startRoutine(completed.Init(
        "Checkpoint", 250, completed.checkpointIco, [&] { ++paid; }, true));
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the last frames still run";
    seconds(0.1f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(completed.panel->activeSelf());
    EXPECT_EQ(completed.title->text(), "Checkpoint");
    EXPECT_EQ(completed.icon->sprite(), completed.checkpointIco);
    std::vector<std::string> shown;
    // Ends at the payment, or after 120 frames (two seconds) if it does not come, so a count-up
    // that hangs fails the test instead of blocking it.
    for (int frame = 0; frame < 120 && paid == 0; ++frame) {
        // Only a changed text is stored, so the size of the list is the number of steps seen. A
        // jump straight from 0 to 250 would give two at most and miss the three asked for below.
        if (shown.empty() || shown.back() != completed.reward->text())
            shown.push_back(completed.reward->text());
        frames(1);
    }
    ASSERT_GE(shown.size(), 3u) << "the reward counts up";
    EXPECT_EQ(shown.front(), "Reward: 00000$");
    EXPECT_EQ(completed.reward->text(), "Reward: 00250$");
    EXPECT_EQ(paid, 1) << "paid after the count-up";
    EXPECT_FALSE(completed.restart->activeSelf());
    // Time scale is 0 here, so the wait and the hiding have to run on real time. The extra 0.1 s
    // is a margin.
    seconds(completed.waitingTime + game::MenuAnimations::kHideSeconds + 0.1f);
    // The panel must be hidden while its scene is still loaded. A Ref tests false once its object
    // is gone, so this also guards the call below.
    ASSERT_TRUE(completed.panel);
    EXPECT_FALSE(completed.panel->activeSelf());
    seconds(3.0f);
    EXPECT_EQ(activeScene(), "Garage");
    EXPECT_EQ(paid, 1);
}

TEST_F(ResultPanels, WithoutAutoHideTheSuccessPanelStaysWithRestartAndHome) {
    // Taken before Init, which gets a null icon, to show that null leaves the sprite alone.
    const engine::SpriteHandle before = completed.icon->sprite();
    owner->startRoutine(completed.Init("Highway", 0, nullptr, nullptr, false));
    // Runs well past waitingTime, after which an auto-hiding panel would close.
    seconds(completed.waitingTime + 3.0f);
    EXPECT_TRUE(completed.panel->activeSelf());
    EXPECT_TRUE(completed.restart->activeSelf());
    EXPECT_TRUE(completed.home->activeSelf());
    EXPECT_EQ(completed.reward->text(), "Reward: 00000$") << "a reward of 0 does not count";
    EXPECT_EQ(completed.icon->sprite(), before) << "no icon keeps the one shown";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(activeScene(), "Scene");
    // Clicked while time still stands at 0, as a player would find it.
    completed.home->getComponent<engine::Button>()->onClick.invoke();
    seconds(3.0f);
    EXPECT_EQ(activeScene(), "Garage") << "home is the HUD's";
}

TEST_F(ResultPanels, TheFailurePanelStopsTimeShowsWhyAndAnInterstitial) {
    // Unlike the success panel this is a plain call and not a routine: its effects are checked
    // with no frame in between.
    failed.Init("TIME IS UP", "Drift", completed.driftIco);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(failed.panel->activeSelf());
    EXPECT_EQ(failed.panelTitle->text(), "TIME IS UP");
    EXPECT_EQ(failed.title->text(), "Drift");
    EXPECT_EQ(failed.icon->sprite(), completed.driftIco);
    EXPECT_EQ(adverts->interstitialsShown, 1);
}

TEST_F(ResultPanels, TheOfferCountsDownOnRealTimeAndAnswersFalseOnceWhenItRunsOut) {
    offer();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(rebirth().panel->activeSelf());
    EXPECT_EQ(rebirth().titleText->text(), "Add 5 seconds");
    EXPECT_EQ(rebirth().counterText->text(), "5");
    // Stops on the first frame at or below 4.5 seconds. It relies on the countdown running at time
    // scale 0; if that froze, the loop would not end.
    while (rebirth().secondsLeft() > 4.5f)
        frames(1);
    EXPECT_EQ(rebirth().counterText->text(), "4") << "4.5 rounds to the even 4";
    // About 0.2 s remain after this, so there must be no answer yet; the next second passes zero
    // and leaves time for a wrong second answer to show.
    seconds(4.3f);
    EXPECT_TRUE(answers.empty());
    seconds(1.0f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(rebirth().panel->activeSelf());
    EXPECT_FALSE(rebirth().pending());
}

TEST_F(ResultPanels, AfterAcceptingTimeStaysStoppedUntilTheAdvertAnswersAndTheGameHasTheFocus) {
    // Holds back the fake advert's answer until answer() is called, so the waiting in between can
    // be checked.
    adverts->answerLater = true;
    offer();
    rebirth().RebirthButton->onClick.invoke();
    EXPECT_EQ(adverts->rewardedShown, 1);
    engine.setFocus(false);  // the advert is in front
    // Longer than the whole five-second countdown, which would have answered false by now had
    // accepting not ended it.
    seconds(RebirthPanel::kStopDelay + 6.0f);
    EXPECT_FALSE(rebirth().panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the countdown no longer answers";
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(adverts->answer(true));
    seconds(1.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the answer waits for the game to be back";
    EXPECT_TRUE(answers.empty());
    engine.setFocus(true);
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ResultPanels, AnAdvertNotWatchedToItsEndAnswersFalse) {
    adverts->earnReward = false;
    offer();
    rebirth().RebirthButton->onClick.invoke();
    // Without answerLater the answer arrives by itself within these frames.
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ResultPanels, WithoutAnAdvertServiceAcceptingAnswersFalse) {
    // With no advert to show, accepting must still produce the one answer, because the countdown
    // no longer gives it.
    engine::installAdverts(std::make_unique<engine::NoneAdverts>());
    offer();
    rebirth().RebirthButton->onClick.invoke();
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(ResultPanels, ASecondOfferWhileOneIsPendingIsIgnoredAndNeverAnswered) {
    adverts->answerLater = true;
    offer();
    int second = 0;
    // Tried at two stages: here while the countdown runs, and again below after accepting, when
    // the offer waits for the advert. The title check shows that the first offer keeps its text.
    rebirth().Show("Repair", [&](bool) { ++second; });
    EXPECT_EQ(rebirth().titleText->text(), "Add 5 seconds");
    rebirth().RebirthButton->onClick.invoke();
    rebirth().Show("Repair", [&](bool) { ++second; });
    adverts->answer(true);
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(second, 0);
    rebirth().Show("Repair", [&](bool) { ++second; });
    EXPECT_TRUE(rebirth().pending()) << "once answered, a new offer opens";
}

// Every text of the panels fits its box in each language, with the longest mode name and reasons.
class ResultPanelTexts : public ResultPanels, public testing::WithParamInterface<const char*> {
  protected:
    // Runs after the base constructor has built the panels, so the language is changed on panels
    // that already exist. A skip here keeps the test body from running.
    void SetUp() override {
        if (!fonts.available()) GTEST_SKIP() << "the game's font is not installed";
        engine::Canvas::setScreenSize({1920.0f, 1080.0f});  // one canvas unit a pixel
        game::LanguageManager::instance()->setDefaultLanguage(GetParam());
    }
    static std::string text(const char* key, game::TextTransform transform = game::TextTransform::Default) {
        return game::LanguageManager::instance()->GetKeyValue(key, transform);
    }
    // Two frames let the new texts settle before they are measured. ADD_FAILURE does not stop the
    // test, so one run reports each label that overflows, in each view.
    void expectAllFit(const std::string& view) {
        frames(2);
        for (const std::string& label : testing_support::overflowingLabels(fonts))
            ADD_FAILURE() << GetParam() << ", " << view << ": " << label;
    }
    engine::FontLibrary fonts;
};

TEST_P(ResultPanelTexts, FitTheirBoxes) {
    const std::string mode = text("FREE_RIDE") + " (" + text("HIGHWAY") + ")";
    // 99999 fills the five digits of the reward, and without auto-hide the panel stays open to be
    // measured.
    owner->startRoutine(completed.Init(mode, 99999, nullptr, nullptr, false));
    seconds(3.0f);
    expectAllFit("success");
    // Put away so that this panel is not on show while the next one is checked.
    completed.panel->setActive(false);
    for (const std::string& reason :
         {text("TIME_OVER", game::TextTransform::UpperCase), text("CRASH_FAILED"), text("OVERTAKE_FAILED")}) {
        failed.Init(reason, mode, nullptr);
        expectAllFit("failure");
    }
    failed.panel->setActive(false);
    rebirth().Show(text("REPAIR_CAR"), [](bool) {});
    seconds(0.5f);
    expectAllFit("continuation");
}

// Runs the test once for each language code, which reaches SetUp through GetParam.
INSTANTIATE_TEST_SUITE_P(Languages, ResultPanelTexts, testing::Values("EN", "TR"));

}  // namespace
