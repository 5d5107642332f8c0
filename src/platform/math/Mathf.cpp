/*
 * Scalar helpers for blending, stepping, wrapping and rounding. The angle functions build on the
 * plain ones: deltaAngle wraps the difference with repeat, and lerpAngle and moveTowardsAngle walk
 * that shortest arc from the start angle. Their results are therefore not wrapped and can leave
 * [0, 360).
 */
#include "platform/math/Mathf.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float clamp(float value, float min, float max) {
    return std::max(min, std::min(max, value));
}
float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}
int clampInt(int value, int min, int max) {
    return std::max(min, std::min(max, value));
}

float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}

float repeat(float t, float length) {
    // floor makes negative input wrap upwards: repeat(-30, 360) is -30 + 360 = 330. The clamp
    // catches rounding just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float wrapAngle360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;  // + 0 turns -0 into 0
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, so the short way is -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

double roundHalfEven(double value) {
    double floor = std::floor(value);
    double fraction = value - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    // Only an exact half gets here: 2.5 has the even floor 2 and stays, 3.5 has the odd floor 3
    // and goes up to 4.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int64_t roundToInt(double value) {
    return static_cast<std::int64_t>(roundHalfEven(value));
}

bool approximately(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

float sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace engine
