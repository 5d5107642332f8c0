#pragma once

#include <cstdint>

namespace engine {

// The game's clock. The frame loop advances it; everybody reads it.
class Time {
  public:
    // Scaled frame time; inside a fixed step it is the fixed step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale();
    static void setTimeScale(float scale);
    // Scaled seconds since start.
    static double time();
    // Real seconds since start (the fixed clock's sum in headless runs).
    static double realtimeSinceStartup();
    static std::uint64_t frameCount();
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);

    // Longest frame the game simulates; a longer stall is treated as this long.
    static constexpr float kMaximumDeltaTime = 0.1f;
    static constexpr float kFixedDeltaTime = 0.02f;

    // Frame loop side.
    static void beginFrame(float unscaledSeconds);
    static void beginFixedStep();
    static void endFixedStep();
    static void reset();
};

}  // namespace engine
