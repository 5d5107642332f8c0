/*
 * Pins down when coroutine routines run within a frame and what ends them. A Runner component and
 * the render hook write to a shared journal, so the order of steps can be compared as a list.
 * Other tests count ticks or set flags while frames() moves the engine on. They cover scaled and
 * real waits, stopping, nesting, delayed calls and exceptions. The expected frame counts fit a
 * step of 1/60 second.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/time/RoutineScheduler.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using Journal = std::vector<std::string>;

// A component that runs the routines the tests hand it and notes what happens in the frame.
class Runner : public Component {
  public:
    explicit Runner(Journal& journal) : journal_(&journal) {}
    void update() override { journal_->push_back("update"); }
    void lateUpdate() override { journal_->push_back("late"); }

    // Not owned: the fixture's journal has to outlive the component.
    Journal* journal_;
};

class Routines : public EngineFixture {
  protected:
    Routines() {
        runner = &GameObject::create("runner").addComponent<Runner>(journal);
        engine.render = [this] { journal.push_back("render"); };
        // Runs one frame and throws its notes away, so that each test starts with an empty
        // journal.
        frames(1);
        journal.clear();
    }
    Runner* runner;
};

Routine stepThenWait(Journal& journal) {
    journal.push_back("first step");
    co_await nextFrame();
    journal.push_back("second step");
}

TEST_F(Routines, FirstStepRunsInsideTheStartCall) {
    runner->startRoutine(stepThenWait(journal));
    EXPECT_EQ(journal, (Journal{"first step"}));
    frames(1);
    // A nextFrame() wait resumes between update and late update of the following frame.
    EXPECT_EQ(journal, (Journal{"first step", "update", "second step", "late", "render"}));
}

Routine endOfFrameNote(Journal& journal) {
    co_await endOfFrame();
    journal.push_back("end of frame");
    co_await endOfFrame();
    journal.push_back("end of next frame");
}

TEST_F(Routines, EndOfFrameWaitsResumeAfterRendering) {
    runner->startRoutine(endOfFrameNote(journal));
    frames(2);
    // The second wait begins after rendering has finished, so it ends with the next frame and not
    // at once in the same one.
    EXPECT_EQ(journal, (Journal{"update", "late", "render", "end of frame", "update", "late", "render",
                                "end of next frame"}));
}

Routine waitThenNote(bool realTime, float seconds, bool& done) {
    if (realTime)
        co_await waitForSecondsRealtime(seconds);
    else
        co_await waitForSeconds(seconds);
    done = true;
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsGoOn) {
    bool scaledDone = false, realDone = false;
    runner->startRoutine(waitThenNote(false, 1.0f, scaledDone));
    runner->startRoutine(waitThenNote(true, 1.0f, realDone));
    Time::setTimeScale(0.0f);
    // Two seconds of real time, enough for the one-second real wait, while the scaled clock stands
    // still.
    frames(120);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    Time::setTimeScale(1.0f);
    // 59/60 is about 0.98 s, just short of the wait, and two more frames make 61/60. The margin of
    // a frame on each side avoids relying on exact float sums.
    frames(59);
    EXPECT_FALSE(scaledDone);
    frames(2);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, ScaledWaitsFollowTheTimeScale) {
    bool done = false;
    runner->startRoutine(waitThenNote(false, 1.0f, done));
    Time::setTimeScale(2.0f);
    // At double speed 29 frames count as about 0.97 s and 31 as about 1.03 s.
    frames(29);
    EXPECT_FALSE(done);
    frames(2);
    EXPECT_TRUE(done);
}

Routine until(const bool& flag, bool& done) {
    // The condition holds a reference to the caller's flag, so it sees later changes, and the flag
    // must live as long as the wait.
    co_await waitUntil([&flag] { return flag; });
    done = true;
}

TEST_F(Routines, ConditionWaitsAreCheckedEveryFrame) {
    bool flag = false, done = false;
    runner->startRoutine(until(flag, done));
    frames(5);
    EXPECT_FALSE(done);
    flag = true;
    frames(1);
    EXPECT_TRUE(done);
}

Routine forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await nextFrame();
    }
}

TEST_F(Routines, StopByHandle) {
    int ticks = 0;
    RoutineHandle handle = runner->startRoutine(forever(ticks));
    frames(3);
    runner->stopRoutine(handle);
    frames(3);
    // One tick inside the start call and one in each of the three frames before the stop.
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(RoutineScheduler::current().isRunning(handle));
}

TEST_F(Routines, DestroyingOrDeactivatingTheOwnerStopsItsRoutines) {
    int destroyedTicks = 0, hiddenTicks = 0, disabledTicks = 0;
    auto& doomed = GameObject::create("doomed").addComponent<Runner>(journal);
    auto& hidden = GameObject::create("hidden").addComponent<Runner>(journal);
    auto& disabled = GameObject::create("disabled").addComponent<Runner>(journal);
    doomed.startRoutine(forever(destroyedTicks));
    hidden.startRoutine(forever(hiddenTicks));
    disabled.startRoutine(forever(disabledTicks));
    // Destruction is not immediate: the routine still gets its step in the coming frame.
    // Deactivating stops the routine straight away.
    GameObject::destroy(doomed.gameObject());
    hidden.gameObject().setActive(false);
    disabled.setEnabled(false);  // a disabled component's routines go on
    frames(3);
    EXPECT_EQ(destroyedTicks, 2) << "ran once at start and once in the frame it was destroyed in";
    EXPECT_EQ(hiddenTicks, 1);
    EXPECT_EQ(disabledTicks, 4);
    hidden.gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(hiddenTicks, 1) << "reactivation does not resume stopped routines";
}

Routine stopsItsOwner(Component& owner, int& ticks, Journal& journal) {
    ++ticks;
    co_await nextFrame();
    ++ticks;
    // Stops this routine while it is running. The current step goes on to its next co_await, and
    // the last increment is not reached.
    owner.stopAllRoutines();
    journal.push_back("after stop");  // the rest of this step still runs
    co_await nextFrame();
    ++ticks;
}

TEST_F(Routines, ARoutineCanStopAllRoutinesOfItsOwnerIncludingItself) {
    int ticks = 0, other = 0;
    runner->startRoutine(forever(other));
    runner->startRoutine(stopsItsOwner(*runner, ticks, journal));
    frames(3);
    EXPECT_EQ(ticks, 2);
    // This routine was started first, so it ticked in the first frame before the other one stopped
    // both.
    EXPECT_EQ(other, 2);
    EXPECT_EQ(RoutineScheduler::current().runningCount(runner), 0u);
}

Routine child(int& ticks) {
    for (int i = 0; i < 3; ++i) {
        ++ticks;
        co_await nextFrame();
    }
}

Routine parent(Component& owner, int& childTicks, bool& done) {
    // startRoutine runs the child's first step and returns a handle, and the parent sleeps until
    // that routine has finished.
    co_await waitFor(owner.startRoutine(child(childTicks)));
    done = true;
}

TEST_F(Routines, ARoutineCanWaitForAnother) {
    int childTicks = 0;
    bool done = false;
    runner->startRoutine(parent(*runner, childTicks, done));
    frames(2);
    // The child ticks at the start and in frames one and two, then still waits once more. It
    // finishes in the third frame.
    EXPECT_FALSE(done);
    frames(2);
    EXPECT_EQ(childTicks, 3);
    EXPECT_TRUE(done);
}

TEST_F(Routines, DelayedCallsUseScaledTimeAndCanBeCancelled) {
    int calls = 0;
    runner->invoke([&] { ++calls; }, 0.5f);
    RoutineHandle cancelled = runner->invoke([&] { calls += 100; }, 0.5f);
    runner->stopRoutine(cancelled);
    frames(29);
    // A cancelled call that ran anyway would add 100, which no count of the other call could hide.
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    int ticks = 0;
    runner->gameObject().setActive(false);
    log::Capture log;
    RoutineHandle handle = runner->startRoutine(forever(ticks));
    frames(2);
    EXPECT_FALSE(handle);
    // The first step has run although the start was refused and the handle is empty. The two
    // frames add no further tick.
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(log.contains("inactive"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

Routine throwsLater() {
    // Puts the throw into a later step, so it happens while a frame is running and not inside
    // startRoutine().
    co_await nextFrame();
    throw std::runtime_error("wheel fell off");
}

TEST_F(Routines, ARoutineThatThrowsIsLoggedAndDropped) {
    log::Capture log;
    RoutineHandle handle = runner->startRoutine(throwsLater());
    // The exception must not escape from here, since it would end the test.
    frames(2);
    EXPECT_TRUE(log.contains("wheel fell off"));
    EXPECT_FALSE(RoutineScheduler::current().isRunning(handle));
}

}  // namespace
}  // namespace engine
