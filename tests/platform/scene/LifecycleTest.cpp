/*
 * Pins down when component callbacks run and in what order, from waking to destruction. Recorder
 * components append lines such as "car:awake" to the fixture's journal, frames() moves the engine
 * on, and the tests compare the journal with the expected lines or count entries in it. Where only
 * later events matter, a test first runs a frame and clears the journal, so that start-up entries
 * do not mix in. Other tests watch handles turn false or count fixed steps.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, AwakeAndEnableAtOnceThenStartBeforeFirstUpdate) {
    GameObject& car = GameObject::create("car");
    car.addComponent<Recorder>(journal);
    // No frame has run yet, so both entries must come from inside addComponent. Start waits for
    // the first frame, and the second frame adds only update and late.
    EXPECT_EQ(journal, (Journal{"car:awake", "car:enable"}));
    frames(2);
    EXPECT_EQ(journal, (Journal{"car:awake", "car:enable", "car:start", "car:update", "car:late",
                                "car:update", "car:late"}));
}

TEST_F(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child");
    child.transform().setParent(&parent.transform());
    parent.addComponent<Recorder>(journal);
    child.addComponent<Recorder>(journal);
    frames(1);
    journal.clear();

    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays set and only its effective state changes, which is why
    // reactivating the parent alone brings it back.
    EXPECT_TRUE(child.activeSelf());
    frames(1);
    parent.setActive(true);
    frames(1);
    // The frame run while inactive leaves no entry, and reactivation brings enable without a
    // second awake or start. All updates come before the first late, parent ahead of child.
    EXPECT_EQ(journal, (Journal{"parent:disable", "child:disable", "parent:enable", "child:enable",
                                "parent:update", "child:update", "parent:late", "child:late"}));
}

TEST_F(Lifecycle, ComponentOnInactiveObjectWakesOnlyWhenActivated) {
    GameObject& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    auto& recorder = hidden.addComponent<Recorder>(journal);
    // Two conditions now hold the component back, the inactive object and its own disabled state.
    // The steps below lift them one at a time to show which callback waits for which.
    recorder.setEnabled(false);
    frames(1);
    EXPECT_TRUE(journal.empty());

    hidden.setActive(true);  // awake runs for a disabled component, enable does not
    frames(1);
    EXPECT_EQ(journal, (Journal{"hidden:awake"}));
    recorder.setEnabled(true);
    frames(1);
    EXPECT_EQ(journal,
              (Journal{"hidden:awake", "hidden:enable", "hidden:start", "hidden:update", "hidden:late"}));
}

TEST_F(Lifecycle, StartRunsOnceEvenWhenToggledBeforeTheFirstFrame) {
    GameObject& object = GameObject::create("o");
    auto& recorder = object.addComponent<Recorder>(journal);
    // The component is toggled once before its first frame and once after it, the two moments at
    // which start could be scheduled again.
    recorder.setEnabled(false);
    recorder.setEnabled(true);
    frames(1);
    recorder.setEnabled(false);
    recorder.setEnabled(true);
    frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "o:update"), 2);
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& object = GameObject::create("doomed");
    object.addComponent<Recorder>(journal);
    // The Ref does not keep the object alive. It turns false once the object is gone, so it can be
    // tested where a plain reference would dangle.
    Ref<GameObject> handle(object);
    frames(1);
    journal.clear();

    // The call only schedules the removal: the object can still be found and still gets this
    // frame's update and late, then disable ahead of destroy.
    GameObject::destroy(object);
    EXPECT_TRUE(handle);
    EXPECT_EQ(GameObject::find("doomed"), &object);
    frames(1);  // still updates in the frame it was destroyed in
    EXPECT_FALSE(handle);
    EXPECT_EQ(GameObject::find("doomed"), nullptr);
    EXPECT_EQ(journal, (Journal{"doomed:update", "doomed:late", "doomed:disable", "doomed:destroy"}));
}

TEST_F(Lifecycle, DestroyWithDelayWaitsScaledSeconds) {
    GameObject& object = GameObject::create("later");
    Ref<GameObject> handle(object);
    GameObject::destroy(object, 0.5f);
    // 29 frames of 1/60 s make about 0.483 s, just short of the 0.5 s delay. The frames at time
    // scale 0 add nothing, so the last two have to supply the missing 0.017 s.
    frames(29, 1.0f / 60.0f);
    EXPECT_TRUE(handle);
    Time::setTimeScale(0.0f);
    frames(60);
    EXPECT_TRUE(handle) << "a delayed destroy counts scaled time";
    Time::setTimeScale(1.0f);
    frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, DestroyingAParentDestroysChildrenAndClearsTheirHandles) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child");
    child.transform().setParent(&parent.transform());
    auto& recorder = child.addComponent<Recorder>(journal);
    // Both handles point to parts of the child, while only the parent is destroyed below.
    Ref<Recorder> component(recorder);
    Ref<Transform> childTransform(child.transform());
    GameObject::destroy(parent);
    frames(1);
    EXPECT_FALSE(component);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(engine.activeScene().objectCount(), 0u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "child:destroy"), journal.end());
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    GameObject& object = GameObject::create("o");
    auto& recorder = object.addComponent<Recorder>(journal);
    GameObject::destroy(recorder);
    // Removal of a component is checked after a frame, as for whole objects.
    frames(1);
    EXPECT_EQ(object.getComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::find("o"), &object);
}

class FixedCounter : public Component {
  public:
    void fixedUpdate() override {
        ++steps;
        // Read inside a fixed step, the delta must be the fixed step length and not the length of
        // the frame around it.
        lastDelta = Time::deltaTime();
    }
    int steps = 0;
    float lastDelta = 0;
};

TEST_F(Lifecycle, FixedStepsRunAtFiftyHertzOnScaledTime) {
    auto& counter = GameObject::create("physics").addComponent<FixedCounter>();
    frames(1);  // start
    // Drops whatever steps the first frame ran, so that only the measured second counts.
    counter.steps = 0;
    frames(60, 1.0f / 60.0f);
    // 60 frames of 1/60 s are one second, and 1 / 0.02 gives 50 steps. One step either way is
    // allowed, as frame and step boundaries do not line up.
    EXPECT_NEAR(counter.steps, 50, 1);
    EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f);

    Time::setTimeScale(0.0f);
    int before = counter.steps;
    frames(60);
    EXPECT_EQ(counter.steps, before) << "time scale 0 freezes the fixed steps";
}

TEST_F(Lifecycle, ALongStallIsCappedAndDoesNotSpiral) {
    auto& counter = GameObject::create("physics").addComponent<FixedCounter>();
    frames(1);
    counter.steps = 0;
    engine.runFrame(5.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaximumDeltaTime);
    // Without the cap, 5 s would call for 250 steps of 0.02 s in a single frame. The capped frame
    // runs 5, about 0.1 s worth.
    EXPECT_EQ(counter.steps, 5);
}

}  // namespace
}  // namespace engine
