#pragma once

#include "platform/scene/Object.hpp"
#include "platform/services/Adverts.hpp"

namespace engine {

class GameObject;

// Stands in for an advert network on desktops: a rewarded video is an overlay with a countdown that
// earns the reward when watched to the end and none when skipped; an interstitial is a shorter one; the
// banner is a strip along the bottom of the screen. Everything counts real time, so it works while the
// game is paused.
class DemoAdverts final : public Adverts {
  public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;

    ~DemoAdverts() override;

    bool isRewardedVideoReady() const override;
    void showRewardedVideo(RewardCallback onResult) override;
    void showInterstitial() override;
    void showBanner() override;
    void hideBanner() override;
    bool bannerShown() const override;

    // The overlay on screen, if any (its skip button is the child "SkipButton").
    GameObject* overlay() const;

  private:
    void showOverlay(float seconds, RewardCallback onResult);

    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
};

}  // namespace engine
