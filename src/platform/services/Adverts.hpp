#pragma once

#include <functional>

namespace engine {

// The advertising service: rewarded videos, interstitials and a banner.
class Adverts {
  public:
    using RewardCallback = std::function<void(bool earned)>;

    virtual ~Adverts() = default;

    virtual bool isRewardedVideoReady() const = 0;
    // Calls onResult exactly once, with whether the player earned the reward.
    virtual void showRewardedVideo(RewardCallback onResult) = 0;
    virtual void showInterstitial() = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    // Whether the game has asked for the banner to be on screen.
    virtual bool bannerShown() const = 0;
};

// Adverts whose banner is only remembered, never drawn (no advert network, tests).
class BannerTrackingAdverts : public Adverts {
  public:
    void showBanner() override { banner_ = true; }
    void hideBanner() override { banner_ = false; }
    bool bannerShown() const override { return banner_; }

  private:
    bool banner_ = false;
};

// No adverts at all: never ready. A caller that asks for a video anyway hears "not earned" at once, inside
// the call, so nothing waits for a video that never comes. The banner is tracked but never drawn.
class NoneAdverts final : public BannerTrackingAdverts {
  public:
    bool isRewardedVideoReady() const override { return false; }
    void showRewardedVideo(RewardCallback onResult) override;
    void showInterstitial() override;
};

}  // namespace engine
