/*
 * Covers scene loading that is spread over frames. A scene is registered as a function returning a
 * SceneBuild coroutine, which creates objects and yields its progress, while the old scene keeps
 * running. When the build has finished, the old objects go, the new ones wake, and loaded hooks
 * and listeners are called. The journal, shared by the build function and the recorders of both
 * scenes, shows how these steps interleave.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

// Needs three frames: each co_yield hands back a progress fraction and ends that frame's share.
// The journal is held by reference across the pauses, so it must outlive the build.
SceneBuild buildInThreeSteps(Scene&, Journal& journal) {
    GameObject::create("first").addComponent<Recorder>(journal);
    journal.push_back("built first");
    co_yield 0.33f;
    GameObject::create("second").addComponent<Recorder>(journal);
    journal.push_back("built second");
    co_yield 0.66f;
    journal.push_back("built last");
}

class SceneLoading : public EngineFixture {
  protected:
    SceneLoading() {
        engine.registerScene("Steps", [this](Scene& scene) { return buildInThreeSteps(scene, journal); });
        // The co_return makes this lambda a coroutine although it creates nothing, so the load
        // still goes through the normal build and is done after one frame.
        engine.registerScene("Empty", [](Scene&) -> SceneBuild { co_return; });
    }
};

TEST_F(SceneLoading, BuildsOverSeveralFramesThenSwitchesAndRunsAfterLoadHooks) {
    GameObject::create("old").addComponent<Recorder>(journal);
    GameObject& keeper = GameObject::create("keeper");
    keeper.addComponent<Recorder>(journal);
    GameObject::dontDestroyOnLoad(keeper);
    frames(1);
    journal.clear();

    auto operation = engine.loadSceneAsync("Steps");
    EXPECT_FALSE(operation->isDone());
    frames(1);
    // The build fills only the first 0.9 of the progress, so a yield of 0.33 shows as 0.297. The
    // value 1 is left for the completed switch.
    EXPECT_NEAR(operation->progress(), 0.33f * 0.9f, 1e-5);
    EXPECT_EQ(GameObject::find("first"), nullptr) << "objects of a scene being built are not live yet";
    frames(1);
    EXPECT_FALSE(operation->isDone());
    frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(engine.activeScene().name(), "Steps");
    EXPECT_EQ(GameObject::find("old"), nullptr);
    EXPECT_NE(GameObject::find("keeper"), nullptr);
    EXPECT_NE(GameObject::find("second"), nullptr);

    // Update order is creation order; the after-load hook reaches the new scene, then the survivors.
    Journal frame{"old:update", "keeper:update", "old:late", "keeper:late"};
    Journal expected;
    // In each of the three frames the old scene updates in full before one build step runs. The
    // last step and the whole switch share the third frame.
    for (const char* step : {"built first", "built second", "built last"}) {
        expected.insert(expected.end(), frame.begin(), frame.end());
        expected.push_back(step);
    }
    // The keeper gets the loaded hook but no disable or second awake, since it moves across the
    // switch alive.
    for (const char* hook :
         {"old:disable", "old:destroy", "first:awake", "first:enable", "second:awake", "second:enable",
          "first:loaded Steps", "second:loaded Steps", "keeper:loaded Steps"})
        expected.push_back(hook);
    EXPECT_EQ(journal, expected);
    journal.clear();
    frames(1);
    // The new objects woke during the switch, but their start waits for the next frame.
    EXPECT_EQ(journal.front(), "first:start");
}

TEST_F(SceneLoading, AnUnknownSceneFailsAtOnceWithALogLine) {
    log::Capture log;
    // The operation is returned even on failure, and already done, so a caller that waits for
    // isDone() does not wait forever.
    auto operation = engine.loadSceneAsync("Nowhere");
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(operation->failed());
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST_F(SceneLoading, ObjectsMadeDuringABuildGoIntoTheNewScene) {
    engine.loadSceneAsync("Steps");
    frames(3);
    ASSERT_NE(GameObject::find("first"), nullptr);
    // create() is given no scene, so the engine must place the object in the scene under
    // construction rather than the one active at that moment.
    EXPECT_EQ(&GameObject::find("first")->scene(), &engine.activeScene());
}

TEST_F(SceneLoading, SceneLoadedListenersRunAfterTheSwitch) {
    std::string loaded;
    // Joins the name passed in with the active scene's name at that moment; a call before the
    // switch would make the two differ.
    engine.addSceneLoadedListener(
        [&](const std::string& name) { loaded = name + " " + engine.activeScene().name(); });
    auto operation = engine.loadSceneAsync("Empty");
    frames(1);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(loaded, "Empty Empty");
}

}  // namespace
}  // namespace engine
