#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct Clock {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double realtime = 0.0;
    std::uint64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};
// Read on every routine check and every frame; kept inline so the reads cost nothing.
inline Clock clock;
}  // namespace detail

// The game's clock. The frame loop advances it; everybody reads it.
class Time {
  public:
    static constexpr float kMaximumDeltaTime = 0.1f;  // a longer stall is simulated as this long
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled frame time; inside a fixed step it is the fixed step length.
    static float deltaTime() { return detail::clock.inFixedStep ? kFixedDeltaTime : detail::clock.deltaTime; }
    static float unscaledDeltaTime() { return detail::clock.unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale() { return detail::clock.timeScale; }
    static void setTimeScale(float scale) { detail::clock.timeScale = scale > 0.0f ? scale : 0.0f; }
    // Scaled seconds since start.
    static double time() { return detail::clock.time; }
    // Real seconds since start (the fixed clock's sum in headless runs).
    static double realtimeSinceStartup() { return detail::clock.realtime; }
    static std::uint64_t frameCount() { return detail::clock.frameCount; }
    static int targetFrameRate() { return detail::clock.targetFrameRate; }
    static void setTargetFrameRate(int framesPerSecond) { detail::clock.targetFrameRate = framesPerSecond; }

    // Frame loop side.
    static void beginFrame(float unscaledSeconds);
    static void beginFixedStep() { detail::clock.inFixedStep = true; }
    static void endFixedStep() { detail::clock.inFixedStep = false; }
    static void reset() { detail::clock = detail::Clock{}; }
};

}  // namespace engine
