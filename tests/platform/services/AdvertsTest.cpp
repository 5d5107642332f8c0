/*
 * Checks the advert service that shows nothing: a video request is answered with "not earned"
 * before the call returns, and the banner calls only change what bannerShown() reports.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.hpp"
#include "platform/services/Adverts.hpp"

namespace engine {
namespace {

TEST(NoneAdverts, IsNeverReadyAndReportsNotEarnedOnceInsideTheCall) {
    // The echo setting is not tied to this test, so it is switched back on at the end.
    log::setEchoToStderr(false);
    NoneAdverts adverts;
    EXPECT_FALSE(adverts.isRewardedVideoReady());

    std::vector<bool> results;
    adverts.showRewardedVideo([&](bool earned) { results.push_back(earned); });
    EXPECT_EQ(results, std::vector<bool>{false});

    adverts.showRewardedVideo({});  // nobody listening: nothing to call
    adverts.showInterstitial();
    // Still the single answer from the first request, so the two calls above did not reach the old
    // callback.
    EXPECT_EQ(results, std::vector<bool>{false});
    log::setEchoToStderr(true);
}

TEST(NoneAdverts, TracksTheBannerItNeverDraws) {
    NoneAdverts adverts;
    EXPECT_FALSE(adverts.bannerShown());
    adverts.showBanner();
    EXPECT_TRUE(adverts.bannerShown());
    adverts.hideBanner();
    EXPECT_FALSE(adverts.bannerShown());
}

}  // namespace
}  // namespace engine
