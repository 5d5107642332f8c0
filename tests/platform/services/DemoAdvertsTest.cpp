#include "platform/services/DemoAdverts.hpp"

#include <gtest/gtest.h>

#include "platform/services/ScriptedAdverts.hpp"
#include "platform/ui/EventSystem.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;

class DemoAdvertsTest : public EngineFixture {
  protected:
    DemoAdvertsTest() {
        // The tests click and probe through EventSystem::current(), so one must exist and have run
        // a frame before they begin.
        GameObject::create("EventSystem").addComponent<EventSystem>();
        frames(1);
    }
    // An overlay still up reports "not earned" when it goes; let it go while results still exists.
    ~DemoAdvertsTest() override { frames(1); }
    std::vector<bool> results;
    Adverts::RewardCallback record() {
        // The callback captures the fixture and must not be called after results is gone. All
        // callbacks write to the same list, so answers stand in order of arrival.
        return [this](bool earned) { results.push_back(earned); };
    }
};

TEST_F(DemoAdvertsTest, AVideoWatchedToTheEndEarnsOnceEvenWhilePaused) {
    DemoAdverts adverts;
    ASSERT_TRUE(adverts.isRewardedVideoReady());
    // Game time stands still from here on, so the video can only finish if it counts unscaled
    // time.
    Time::setTimeScale(0.0f);
    adverts.showRewardedVideo(record());
    EXPECT_FALSE(adverts.isRewardedVideoReady()) << "one video at a time";
    // Stops five frames short of the end, counting 60 frames to the second; the ten frames below
    // then step across it.
    frames(static_cast<int>(DemoAdverts::kRewardedSeconds * 60) - 5);
    EXPECT_TRUE(results.empty());
    EXPECT_NE(adverts.overlay(), nullptr);
    frames(10);
    EXPECT_EQ(results, (std::vector<bool>{true}));
    EXPECT_EQ(adverts.overlay(), nullptr);
    // Runs on to give a second answer the chance to appear.
    frames(60);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DemoAdvertsTest, SkippingEarnsNothing) {
    DemoAdverts adverts;
    adverts.showRewardedVideo(record());
    frames(30);
    GameObject* skip = EventSystem::findUiObject("DemoAdvert/SkipButton");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(EventSystem::current()->click(*skip));
    // Runs on after the skip, so that a countdown still going would add its own answer to the
    // list.
    frames(400);
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(DemoAdvertsTest, AskingWhileAVideoRunsAnswersNotEarnedAtOnce) {
    DemoAdverts adverts;
    adverts.showRewardedVideo(record());
    adverts.showRewardedVideo(record());
    // The one answer belongs to the second request. The first video is still running and has not
    // reported yet.
    EXPECT_EQ(results, (std::vector<bool>{false}));
}

TEST_F(DemoAdvertsTest, TheBannerComesAndGoesAndTakesNoTaps) {
    DemoAdverts adverts;
    adverts.showBanner();
    frames(1);
    EXPECT_TRUE(adverts.bannerShown());
    // The lookup finds nothing while the banner is up, so a tap there is left to the game.
    EXPECT_EQ(EventSystem::current()->objectUnderPointer({640, 20}), nullptr);
    adverts.hideBanner();
    frames(1);
    EXPECT_FALSE(adverts.bannerShown());
    EXPECT_EQ(GameObject::find("DemoBanner"), nullptr);
}

TEST(ScriptedAdvertsTest, AnswersAsSetAndCounts) {
    ScriptedAdverts adverts;
    std::vector<bool> results;
    adverts.showRewardedVideo([&](bool earned) { results.push_back(earned); });
    adverts.earnReward = false;
    adverts.showRewardedVideo([&](bool earned) { results.push_back(earned); });
    // Not being ready outweighs earnReward, so the third answer is false although the reward is
    // switched on. The refused request is still counted, which makes 3.
    adverts.ready = false;
    adverts.earnReward = true;
    adverts.showRewardedVideo([&](bool earned) { results.push_back(earned); });
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(adverts.rewardedShown, 3);
}

}  // namespace
}  // namespace engine
