/*
 * Counts each video request, then answers it at once or holds the callback until answer() is
 * called.
 */
#include "platform/services/ScriptedAdverts.hpp"

namespace engine {

void ScriptedAdverts::showRewardedVideo(RewardCallback onResult) {
    ++rewardedShown;
    if (answerLater && ready) {
        pending_ = std::move(onResult);
        return;
    }
    bool earned = ready && earnReward;
    if (onResult) onResult(earned);
}

bool ScriptedAdverts::answer(bool earned) {
    if (!pending_) return false;
    RewardCallback callback = std::move(pending_);
    // Emptied before the call, so the callback may ask for another held-back video.
    pending_ = nullptr;
    callback(earned);
    return true;
}

}  // namespace engine
