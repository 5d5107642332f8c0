/*
 * Builds one small panel controller, runs it on a real object tree and checks which state the
 * Animator is in, how far along it is and what its clips write to RectTransform and CanvasGroup.
 * The fixture starts the animator with a zero-length frame, so its tests begin in Show at time 0.
 * From there frames(count, seconds) moves the clock, while setTrigger, setBool and play act at
 * once, without a frame in between. The last tests cover bad names, looping and the keyframe curve
 * by itself.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;

// A panel that pops in (scale 0.8 -> 1 and alpha 0 -> 1 over 0.5 s), idles, and hides on a trigger
// (0.25 s, sliding its title down).
std::shared_ptr<AnimatorController> panelController() {
    auto show = std::make_shared<AnimationClip>("Show");
    // An empty path means the animator's own object; keys are pairs of time and value.
    show->addTrack(Vec2Track{"", Vec2Property::Scale, {{{0.0f, {0.8f, 0.8f}}, {0.5f, {1.0f, 1.0f}}}}});
    show->addTrack(AlphaTrack{"", {{{0.5f, 1.0f}, {0.0f, 0.0f}}}});  // keys out of order on purpose
    auto hide = std::make_shared<AnimationClip>("Hide");
    hide->addTrack(
        Vec2Track{"Title", Vec2Property::AnchoredPosition, {{{0.0f, {0, 0}}, {0.25f, {0, -100}}}}});
    auto controller = std::make_shared<AnimatorController>("Panel");
    // Open starts true, which keeps the any-state transition below from firing until a test clears
    // it.
    controller->addTrigger("Hide").addBool("Open", true);
    controller->addState("Show", show)
        .addState(AnimatorState{"Idle", 2.0f, true, nullptr})
        .addState("Hide", hide);
    // With no conditions, only the exit time counts: 1.0 is one full length of Show, so Idle
    // follows after 0.5 s.
    controller->addTransition("Show", "Idle", {}, 1.0f);
    // No exit time is given, so the trigger alone is enough at any point of Idle.
    controller->addTransition("Idle", "Hide", {{"Hide"}});
    controller->addAnyStateTransition("Show", {{"Open", false}, {"Hide"}});  // checked first: needs both
    return controller;
}

class AnimatorRun : public EngineFixture {
  protected:
    AnimatorRun() {
        panel = &GameObject::create("Panel");
        rect = &panel->addComponent<RectTransform>();
        // The Hide clip finds this child by its name, so the name must match the track's path
        // "Title".
        title = &RectTransform::create("Title", &panel->transform());
        animator = &panel->addComponent<Animator>(panelController());
        // Zero seconds long, so the tests still count their time from 0.
        frames(1, 0.0f);  // the animator starts
    }
    GameObject* panel;
    RectTransform* rect;
    RectTransform* title;
    Animator* animator;
};

TEST_F(AnimatorRun, ClipKeyframesAreWrittenToTheObjectEachFrame) {
    EXPECT_EQ(animator->currentStateName(), "Show");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.5f) << "a state is as long as its clip";
    // 5 x 0.05 s is 0.25 s, half of Show: scale 0.8 + 0.5 * 0.2 = 0.9 and alpha 0.5. The alpha
    // only comes out right if the track sorts its keys.
    frames(5, 0.05f);
    EXPECT_NEAR(rect->localScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(panel->getComponent<CanvasGroup>()->alpha(), 0.5f, 1e-5f)
        << "alpha goes to an added canvas group";
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-5f);

    frames(6, 0.05f);  // past the end: on to Idle, with the 0.05 s overshoot carried
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NEAR(animator->normalizedTime(), 0.05f / 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1.0f) << "the last key holds";

    // Five seconds are two and a half rounds of the 2 s Idle state. Idle has no clip, so nothing
    // overwrites the scale that Show left.
    frames(50, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a looping state stays without a trigger";
}

TEST_F(AnimatorRun, TriggersTakeTheirTransitionAtOnceAndAreUsedUp) {
    // 0.6 s in all: Show ends at 0.5 s and Idle is 0.1 s old.
    frames(6, 0.1f);
    ASSERT_EQ(animator->currentStateName(), "Idle");
    animator->setTrigger("Hide");
    // No frame has run since the trigger, so setTrigger itself must have evaluated the
    // transitions.
    EXPECT_EQ(animator->currentStateName(), "Hide");
    EXPECT_FLOAT_EQ(animator->currentStateLength(), 0.25f) << "what a routine waits for after the trigger";
    // 0.1 s of 0.25 s is 40 % of the way to -100.
    frames(1, 0.1f);
    EXPECT_NEAR(title->anchoredPosition().y, -40.0f, 1e-4f) << "a track reaches a child by path";

    // The any-state transition needs Open false and the trigger; the used-up trigger no longer counts.
    animator->setBool("Open", false);
    EXPECT_EQ(animator->currentStateName(), "Hide");
    EXPECT_FALSE(animator->getBool("Open"));
    // Now both conditions hold. Hide has no transition of its own, so only the any-state one can
    // lead back to Show.
    animator->setTrigger("Hide");
    EXPECT_EQ(animator->currentStateName(), "Show");

    animator->setBool("Open", true);
    // play() jumps straight to the state, whatever the transitions say.
    animator->play("Idle");
    animator->setTrigger("Hide");
    // Comes too late to matter: the transition out of Idle has already used the trigger up.
    animator->resetTrigger("Hide");
    EXPECT_EQ(animator->currentStateName(), "Hide") << "set while Idle: taken at once";
}

TEST_F(AnimatorRun, ReEnablingStartsOverAndUnscaledModeRunsAtTimeScaleZero) {
    frames(6, 0.1f);
    // The trigger has to come before Open is cleared. The other way round, the any-state
    // transition would lead to Show, and the check after re-enabling would prove nothing.
    animator->setTrigger("Hide");
    animator->setBool("Open", false);
    panel->setActive(false);
    panel->setActive(true);
    EXPECT_EQ(animator->currentStateName(), "Show");
    EXPECT_TRUE(animator->getBool("Open")) << "parameters back at their defaults";
    EXPECT_FLOAT_EQ(rect->localScale().x, 0.8f) << "the first key is written as the state starts";

    Time::setTimeScale(0.0f);
    frames(3, 0.1f);
    // Exact comparison is fine here, since frames scaled by zero add nothing to the time.
    EXPECT_EQ(animator->normalizedTime(), 0.0f) << "scaled time stands still";
    animator->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // 0.6 s of unscaled time passes the 0.5 s end of Show even though the time scale is still 0.
    frames(6, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorRun, AnAnimatorNeverShownTakesParametersAndStartsWhenShown) {
    GameObject& hidden = GameObject::create("Hidden");
    hidden.setActive(false);
    hidden.addComponent<RectTransform>();
    Animator& later = hidden.addComponent<Animator>(panelController());
    later.setTrigger("Hide");
    later.setBool("Open", false);
    // Before the first start there is no current state, which reads as an empty name and length 0.
    EXPECT_EQ(later.currentStateName(), "");
    EXPECT_EQ(later.currentStateLength(), 0.0f);
    // The start happens inside setActive, so a caller can read the state length right after
    // showing the object.
    hidden.setActive(true);
    EXPECT_EQ(later.currentStateName(), "Show");
    EXPECT_FLOAT_EQ(later.currentStateLength(), 0.5f) << "what a panel's show routine waits for";
}

TEST_F(AnimatorRun, BadNamesAreLoggedAndIgnored) {
    log::Capture capture;
    // Names are case-sensitive and each parameter has one type: "hide" is unknown, and "Hide"
    // exists but is a trigger, not a bool.
    animator->setTrigger("hide");
    animator->setBool("Hide", true);
    animator->play("Nowhere");
    EXPECT_EQ(animator->currentStateName(), "Show");
    EXPECT_TRUE(capture.contains("no trigger parameter 'hide'"));
    EXPECT_TRUE(capture.contains("no bool parameter 'Hide'"));
    EXPECT_TRUE(capture.contains("no state 'Nowhere'"));

    AnimatorController controller("Broken");
    // A negative length is corrected to 0, while the two transitions below are dropped, one for
    // its unknown target and one for its unknown parameter.
    controller.addState(AnimatorState{"A", -1.0f, false, nullptr});
    controller.addTransition("A", "B", {});
    controller.addTransition("A", "A", {{"missing"}});
    EXPECT_TRUE(controller.transitions().empty());
    EXPECT_EQ(controller.states()[0].length, 0.0f);
    EXPECT_TRUE(capture.contains("'Broken': transition to unknown state 'B'"));

    // Renamed before Hide first plays, so the track's path no longer leads anywhere.
    title->gameObject().setName("Renamed");
    animator->play("Hide");
    frames(2, 0.05f);
    EXPECT_TRUE(capture.contains("no child 'Title'"));
    // Three lines for the bad names, three for the broken controller and one for the missing
    // child, although two frames ran.
    EXPECT_EQ(capture.lines().size(), 7u) << "a missing track target is reported once";
}

TEST_F(AnimatorRun, ALoopingPulseWrapsAround) {
    auto pulse = std::make_shared<AnimationClip>("Pulse");
    // The first and last keys are equal, so the scale does not jump where the loop wraps.
    pulse->addTrack(
        Vec2Track{"", Vec2Property::Scale, {{{0.0f, {1, 1}}, {0.5f, {1.1f, 1.1f}}, {1.0f, {1, 1}}}}});
    auto controller = std::make_shared<AnimatorController>("Button");
    controller->addState("Pulse", pulse, true);
    GameObject& button = GameObject::create("Rebirth");
    RectTransform& buttonRect = button.addComponent<RectTransform>();
    Animator& beat = button.addComponent<Animator>(controller);
    frames(1, 0.0f);
    frames(25, 0.05f);  // 1.25 s
    // Normalized time keeps counting whole rounds. The clip is sampled at the remainder, 0.25 s,
    // halfway from 1 to 1.1.
    EXPECT_NEAR(beat.normalizedTime(), 1.25f, 1e-4f);
    EXPECT_NEAR(buttonRect.localScale().x, 1.05f, 1e-4f);
    beat.setEnabled(false);
    frames(4, 0.05f);
    EXPECT_NEAR(buttonRect.localScale().x, 1.05f, 1e-4f) << "switched off: stays where it was";
}

TEST(AnimationCurve, InterpolatesLinearlyAndHoldsTheEnds) {
    // Two keys at time 1 make a step: the value climbs to 10 before it and falls from 20 after it,
    // so time 2 gives 10, halfway from 20 to 0.
    const Curve<float> curve{{{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}, {3.0f, 0.0f}}};
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.5f, 5.0f}, {2.0f, 10.0f}, {9.0f, 0.0f}};
    for (auto [time, value] : cases)
        EXPECT_FLOAT_EQ(curve.sample(time), value) << time;
    // A curve without keys gives zero instead of reading a missing key.
    EXPECT_EQ(Curve<float>{}.sample(1.0f), 0.0f);
}

}  // namespace
}  // namespace engine
