/*
 * Vector operations that need a root, trigonometry or a guard, with near-zero lengths given a
 * fixed result instead of a division by zero.
 */
#include "platform/math/Vector.hpp"

#include <algorithm>

#include "platform/math/Mathf.hpp"

namespace engine {

Vec3 Vec3::normalized() const {
    float length = magnitude();
    if (length < kEpsilon) return zero();
    return *this / length;
}

float distance(Vec3 a, Vec3 b) {
    return (a - b).magnitude();
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    return a + (b - a) * t;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = target - current;
    float length = delta.magnitude();
    // The second test matters when maxDistance is negative and the points coincide: the division
    // below would be by zero.
    if (length <= maxDistance || length < kEpsilon) return target;
    return current + delta / length * maxDistance;
}

float angle(Vec3 from, Vec3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    float cosine = std::clamp(dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal) {
    float sqr = planeNormal.sqrMagnitude();
    if (sqr < kEpsilon) return v;
    // Dividing by the squared length allows a normal of any length: (1, 2, 3) against (0, 2, 0)
    // gives (1, 0, 3).
    return v - planeNormal * (dot(v, planeNormal) / sqr);
}

Vec3 headingDirection(float headingDegrees) {
    float h = headingDegrees * kDeg2Rad;
    return {std::sin(h), 0.0f, std::cos(h)};
}

Vec3 headingRight(float headingDegrees) {
    float h = headingDegrees * kDeg2Rad;
    return {std::cos(h), 0.0f, -std::sin(h)};
}

}  // namespace engine
