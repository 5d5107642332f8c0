/*
 * Refuses each advert with a log line; a rewarded video is answered inside the call, and an empty
 * callback is tolerated.
 */
#include "platform/services/Adverts.hpp"

#include "platform/log/Log.hpp"

namespace engine {

void NoneAdverts::showRewardedVideo(RewardCallback onResult) {
    log::info("adverts: no rewarded video without an advert backend; reward not earned");
    if (onResult) onResult(false);
}

void NoneAdverts::showInterstitial() {
    log::info("adverts: no interstitial without an advert backend");
}

}  // namespace engine
