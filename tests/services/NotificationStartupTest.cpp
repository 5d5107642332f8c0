/*
 * Checks that the notification service is started once, on the first frame, and not again when a
 * loaded scene brings its own copy of the component. A recording service takes the place of the
 * real one and writes each start into the fixture's ids, so the length of that list is the number
 * of starts.
 */
#include "services/NotificationStartup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Notifications.hpp"
#include "platform/services/Services.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;

class RecordedNotifications final : public engine::Notifications {
  public:
    explicit RecordedNotifications(std::vector<std::string>& ids) : ids_(&ids) {}

  protected:
    // Keeps the id of each start in order, so a second start would show as a second entry even
    // with the same id.
    void begin(std::string_view applicationId) override { ids_->emplace_back(applicationId); }

  private:
    std::vector<std::string>* ids_;
};

class NotificationStartupTest : public testing_support::EngineFixture {
  protected:
    NotificationStartupTest() {
        NotificationStartup::instance.reset();
        engine::installNotifications(std::make_unique<RecordedNotifications>(ids));
    }
    ~NotificationStartupTest() override {
        // The destructor body runs while ids still exists, so the recorder's pointer into it stays
        // valid through the reset.
        NotificationStartup::instance.reset();
        engine::resetServices();
    }

    std::vector<std::string> ids;
};

TEST_F(NotificationStartupTest, StartsTheServiceOnceWithTheBuildIdAndSurvivesLoads) {
    GameObject::create("Notifications").addComponent<NotificationStartup>();
    EXPECT_TRUE(ids.empty()) << "started before the first frame, not when created";
    frames(1);
    ASSERT_EQ(ids.size(), 1u);
    // A GUID in its hyphenated form has 32 hex digits and 4 hyphens, 36 characters.
    EXPECT_EQ(ids[0].size(), 36u);
    EXPECT_TRUE(engine::isGuid(ids[0]));

    engine.registerScene("Other", [](engine::Scene&) -> engine::SceneBuild {
        GameObject::create("Notifications").addComponent<NotificationStartup>();
        co_return;
    });
    engine.loadSceneAsync("Other");
    frames(5);
    ASSERT_FALSE(engine.loading());
    // Still one entry: neither the surviving component nor the scene's copy started the service
    // again.
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(GameObject::findObjectsOfType<NotificationStartup>(true).size(), 1u)
        << "the copy removed itself";
    EXPECT_TRUE(NotificationStartup::instance);
}

}  // namespace
}  // namespace game
