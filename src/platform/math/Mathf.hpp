#pragma once

#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

float clamp(float value, float min, float max);
float clamp01(float value);
int clampInt(int value, int min, int max);

// t is clamped to [0, 1].
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float value);
// Moves current towards target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);

// Shortest signed difference between two angles in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
// Wraps an angle in degrees into [0, 360).
float wrapAngle360(float degrees);
float repeat(float t, float length);

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
double roundHalfEven(double value);
std::int64_t roundToInt(double value);

bool approximately(float a, float b, float tolerance = 1e-5f);
float sign(float value);

}  // namespace engine
