/*
 * Checks registerSingleton through a component that registers itself on waking. The static
 * instance outlives a single test, so each test resets it before creating a Manager. One test
 * covers a duplicate and a scene change, the other a replacement.
 */
#include "platform/scene/Singleton.hpp"

#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using Singletons = EngineFixture;

class Manager : public Component {
  public:
    static inline Ref<Manager> instance;
    bool registered = false;
    // Runs inside addComponent, so a test can read registered straight after adding the component.
    void awake() override { registered = registerSingleton(instance, *this, true); }
};

TEST_F(Singletons, TheFirstRegistersAndSurvivesADuplicateDestroysItsOwnObject) {
    Manager::instance.reset();
    engine.registerScene("Next", [](Scene&) -> SceneBuild { co_return; });
    auto& first = GameObject::create("first").addComponent<Manager>();
    // Held by Ref because the duplicate's object is expected to be gone by the end.
    Ref<GameObject> second(GameObject::create("second"));
    auto& duplicate = second->addComponent<Manager>();
    EXPECT_TRUE(first.registered);
    EXPECT_FALSE(duplicate.registered);
    EXPECT_EQ(Manager::instance.get(), &first);

    engine.loadSceneAsync("Next");
    frames(2);
    EXPECT_FALSE(second);
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(&Manager::instance->gameObject().scene(), &engine.persistentScene());
}

TEST_F(Singletons, ANewOneRegistersOnceTheOldOneIsGone) {
    Manager::instance.reset();
    GameObject& old = GameObject::create("old");
    old.addComponent<Manager>();
    GameObject::destroy(old);
    frames(1);
    // Manager has no code to sign off; the handle turns false with its object, and that frees the
    // place for the next one.
    EXPECT_FALSE(Manager::instance);
    auto& fresh = GameObject::create("fresh").addComponent<Manager>();
    EXPECT_TRUE(fresh.registered);
}

}  // namespace
}  // namespace engine
