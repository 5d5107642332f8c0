/*
 * Builds transforms and projections for column vectors, so in a product the right-hand matrix acts
 * first. Results start as the identity, and the builders write only the entries they need.
 */
#include "platform/render/Mat4.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"

namespace engine {

Mat4 Mat4::trs(Vec3 position, Quat rotation, Vec3 scale) {
    // Each column is where the rotated and scaled axis ends up.
    Vec3 axes[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                    rotation * Vec3::forward() * scale.z};
    Mat4 out;
    for (int column = 0; column < 3; ++column) {
        out.at(0, column) = axes[column].x;
        out.at(1, column) = axes[column].y;
        out.at(2, column) = axes[column].z;
    }
    out.at(0, 3) = position.x;
    out.at(1, 3) = position.y;
    out.at(2, 3) = position.z;
    return out;
}

Mat4 Mat4::perspective(float verticalFovDegrees, float aspect, float nearClip, float farClip) {
    float f = 1.0f / std::tan(verticalFovDegrees * kDeg2Rad * 0.5f);
    Mat4 out;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3: z = -1 gives -1 over w = 1, and z =
    // -3 gives 3 over w = 3, so depth runs from -1 to 1.
    out.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    out.at(2, 3) = 2.0f * farClip * nearClip / (nearClip - farClip);
    // Makes w the distance in front of the camera, for the perspective divide.
    out.at(3, 2) = -1.0f;
    out.at(3, 3) = 0.0f;
    return out;
}

Mat4 Mat4::orthographic(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Mat4 out;
    out.at(0, 0) = 1.0f / halfWidth;
    out.at(1, 1) = 1.0f / halfHeight;
    out.at(2, 2) = -2.0f / (farClip - nearClip);
    out.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return out;
}

Mat4 Mat4::glView(Vec3 position, Quat rotation) {
    Quat inverse = rotation.inverse();
    // Undoing the pose means moving by -position first and turning second, so the translation
    // itself must be turned.
    Mat4 out = trs(inverse * -position, inverse, Vec3::one());
    // Negating the z row turns a point 5 ahead into z = -5.
    for (int column = 0; column < 4; ++column)
        out.at(2, column) = -out.at(2, column);
    return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, column);
            out.at(row, column) = sum;
        }
    return out;
}

// Ignores the bottom row and does not divide by w, so it suits trs and view matrices but not a
// perspective one.
Vec3 Mat4::transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

}  // namespace engine
