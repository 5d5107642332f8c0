/*
 * Checks that a notification backend starts at most once and only with a well-formed GUID. The
 * tests call the public start(), which validates the id and then hands it to the protected begin()
 * hook. A counting backend records what reaches that hook, while a log capture shows why a call
 * was turned down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/services/Notifications.hpp"

namespace engine {
namespace {

constexpr std::string_view kId = "5c1f3b9e-2a47-4d8e-9b61-7e0d4a2c8f13";

class CountingNotifications final : public Notifications {
  public:
    std::vector<std::string> begun;

  protected:
    // Copies the id into a string, because the view is only good for as long as the caller's text
    // lives.
    void begin(std::string_view applicationId) override { begun.emplace_back(applicationId); }
};

class NotificationsTest : public ::testing::Test {
  protected:
    NotificationsTest() { log::setEchoToStderr(false); }
    ~NotificationsTest() override { log::setEchoToStderr(true); }
};

TEST_F(NotificationsTest, StartsOnceAndIgnoresLaterStarts) {
    CountingNotifications notifications;
    EXPECT_FALSE(notifications.started());
    notifications.start(kId);
    // Capturing begins after the first start, so the line found below comes from the second call.
    log::Capture log;
    notifications.start("00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(notifications.started());
    // One entry, kId, means the second call did not get as far as begin().
    EXPECT_EQ(notifications.begun, std::vector<std::string>{std::string(kId)});
    EXPECT_TRUE(log.contains("already started"));
}

TEST_F(NotificationsTest, RefusesAnIdThatIsNotAGuidAndCanStillStartLater) {
    CountingNotifications notifications;
    log::Capture log;
    notifications.start("not-a-guid");
    EXPECT_FALSE(notifications.started());
    EXPECT_TRUE(notifications.begun.empty());
    EXPECT_TRUE(log.contains("'not-a-guid' is not a 36-character GUID"));

    // A refused id must leave the object unstarted, or this valid id would be turned down as a
    // repeat.
    notifications.start(kId);
    EXPECT_EQ(notifications.begun.size(), 1u);
}

TEST_F(NotificationsTest, NoneBackendLogsTheStartWithTheId) {
    NoneNotifications notifications;
    log::Capture log;
    notifications.start(kId);
    EXPECT_TRUE(notifications.started());
    EXPECT_TRUE(log.contains(kId));
}

TEST(Guid, RecognisesThe36CharacterForm) {
    struct Case {
        std::string_view text;
        bool guid;
    };
    // The false cases each break one rule: 35 characters, 37 characters, a dash moved from index 8
    // to 9, a 'g' that is no hex digit, a '+' in place of a dash.
    for (Case c : {Case{kId, true}, Case{"5C1F3B9E-2A47-4D8E-9B61-7E0D4A2C8F13", true},
                   Case{"5c1f3b9e-2a47-4d8e-9b61-7e0d4a2c8f1", false},
                   Case{"5c1f3b9e-2a47-4d8e-9b61-7e0d4a2c8f133", false},
                   Case{"5c1f3b9e2-a47-4d8e-9b61-7e0d4a2c8f13", false},
                   Case{"5c1f3b9e-2a47-4d8e-9b61-7e0d4a2c8g13", false},
                   Case{"5c1f3b9e-2a47-4d8e-9b61+7e0d4a2c8f13", false},
                   Case{"{5c1f3b9e-2a47-4d8e-9b61-7e0d4a2c8f1}", false}, Case{"", false}})
        EXPECT_EQ(isGuid(c.text), c.guid) << c.text;
}

TEST(Guid, TheBuildsApplicationIdIsAGuid) {
    EXPECT_TRUE(isGuid(buildApplicationId())) << buildApplicationId();
}

}  // namespace
}  // namespace engine
