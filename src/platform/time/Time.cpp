/*
 * Advances the shared clock by one frame; a 0.5 s stall at scale 1 adds 0.1 to time but 0.5 to
 * realtime.
 */
#include "platform/time/Time.hpp"

#include <algorithm>

namespace engine {

void Time::beginFrame(float unscaledSeconds) {
    detail::Clock& c = detail::clock;
    float frame = std::clamp(unscaledSeconds, 0.0f, kMaximumDeltaTime);
    c.frameCount += 1;
    c.unscaledDeltaTime = frame;
    c.deltaTime = frame * c.timeScale;
    c.time += c.deltaTime;
    c.realtime += std::max(0.0f, unscaledSeconds);
}

}  // namespace engine
