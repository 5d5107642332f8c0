#include "platform/services/ScriptedAdverts.hpp"

namespace engine {

void ScriptedAdverts::showRewardedVideo(RewardCallback onResult) {
    ++rewardedShown;
    bool earned = ready && earnReward;
    if (onResult) onResult(earned);
}

}  // namespace engine
