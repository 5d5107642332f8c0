#pragma once

#include <vector>

#include "platform/services/Adverts.hpp"

namespace engine {

// Adverts a test sets up: whether a video is ready and whether the next one is watched to the end.
// The answer comes at once; the calls are counted.
class ScriptedAdverts final : public BannerTrackingAdverts {
  public:
    bool ready = true;
    bool earnReward = true;
    int rewardedShown = 0;
    int interstitialsShown = 0;

    bool isRewardedVideoReady() const override { return ready; }
    void showRewardedVideo(RewardCallback onResult) override;
    void showInterstitial() override { ++interstitialsShown; }
};

}  // namespace engine
