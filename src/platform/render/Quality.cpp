/*
 * Keeps the current quality level and maps each level to its set of settings.
 */
#include "platform/render/Quality.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"

namespace engine {

void Quality::setLevel(int level) {
    if (pinned_) return;
    int clamped = clampInt(level, kLowest, kHighest);
    if (clamped != level)
        log::warning("graphics quality " + std::to_string(level) + " is out of range; using " +
                     std::to_string(clamped));
    level_ = clamped;
}

void Quality::pinLevel(int level) {
    // Lifts an earlier pin, which would make setLevel return without effect; a later pin therefore
    // replaces it.
    pinned_ = false;
    setLevel(level);
    pinned_ = true;
}

QualityLevel Quality::of(int level) {
    // Clamped, so the default case is reached by level 3 alone: of(7) gives the same as of(3).
    switch (clampInt(level, kLowest, kHighest)) {
        case 1:
            return {1, 0, 0.0f, 1, 250.0f, 0.75f, false, false, false, false};
        case 2:
            return {2, 1024, 40.0f, 1, 500.0f, 1.0f, true, false, true, true};
        default:
            return {3, 2048, 70.0f, 1, 0.0f, 1.0f, true, true, true, true};
    }
}

}  // namespace engine
