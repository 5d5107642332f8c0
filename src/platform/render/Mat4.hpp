#pragma once

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"

namespace engine {

// A 4x4 matrix, column-major as GL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Translation x rotation x scale: the world matrix of a transform.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    // GL clip space (depth -1..1) of a camera looking down -z.
    static Mat4 perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip);
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearClip, float farClip);
    // From our left-handed world into a GL eye space: the inverse of the pose, then z flipped. The one
    // place where our +z forward becomes GL's -z forward.
    static Mat4 glView(Vec3 position, Quat rotation);

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
};

}  // namespace engine
