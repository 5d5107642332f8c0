#pragma once

#include <vector>

#include "platform/services/Adverts.hpp"

namespace engine {

// Adverts a test sets up: whether a video is ready and whether the next one is watched to the end.
// The answer comes at once, or, with answerLater, when the test calls answer(); the calls are counted.
class ScriptedAdverts final : public BannerTrackingAdverts {
  public:
    bool ready = true;
    bool earnReward = true;
    bool answerLater = false;
    int rewardedShown = 0;
    int interstitialsShown = 0;

    bool isRewardedVideoReady() const override { return ready; }
    void showRewardedVideo(RewardCallback onResult) override;
    void showInterstitial() override { ++interstitialsShown; }

    // A video held back by answerLater is waiting for its answer.
    bool answerPending() const { return static_cast<bool>(pending_); }
    // Answers the video held back, once; false when none waits.
    bool answer(bool earned);

  private:
    RewardCallback pending_;
};

}  // namespace engine
