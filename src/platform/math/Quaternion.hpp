#pragma once

#include "platform/math/Vector.hpp"

namespace engine {

// Unit quaternion. In our left-handed, y-up frame a positive angle about +y turns +z towards +x.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied z, then x, then y.
    static Quat euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat euler(Vec3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    // Rotation whose +z faces forward and whose +y leans towards up.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    // Euler angles (z, x, y order) read back in [0, 360).
    Vec3 eulerAngles() const;

    constexpr bool operator==(const Quat&) const = default;
};

float dot(Quat a, Quat b);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
Quat slerp(Quat a, Quat b, float t);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine
