#include "platform/math/Quaternion.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"

namespace engine {

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDegrees, float yDegrees, float zDegrees) {
    return angleAxis(yDegrees, Vec3::up()) * angleAxis(xDegrees, Vec3::right()) *
           angleAxis(zDegrees, Vec3::forward());
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrMagnitude() < kEpsilon) return identity();
    Vec3 r = cross(up, f);
    if (r.sqrMagnitude() < kEpsilon) r = cross(Vec3::up(), f);  // forward is parallel to the given up
    // Looking straight up or down keeps heading 0, as a pitch-only rotation would.
    if (r.sqrMagnitude() < kEpsilon) r = projectOnPlane(Vec3::right(), f);
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length < kEpsilon) return identity();
    return {x / length, y / length, z / length, w / length};
}

Vec3 Quat::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    float m02 = 2.0f * (x * z + w * y);
    float m12 = 2.0f * (y * z - w * x);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - w * y);

    float cosX = std::hypot(m10, m11);
    float ex = std::atan2(-m12, cosX) * kRad2Deg;
    // Straight up or down, heading and roll turn about one axis: fold it all into the heading.
    float ey = (cosX > 1e-5f ? std::atan2(m02, m22) : std::atan2(-m20, m00)) * kRad2Deg;
    // Near that pose the heading is poorly conditioned; taking the roll from what is left keeps the
    // three angles an exact description of this rotation.
    Quat roll = (angleAxis(ey, Vec3::up()) * angleAxis(ex, Vec3::right())).inverse() * *this;
    float ez = 2.0f * std::atan2(roll.z, roll.w) * kRad2Deg;
    return {wrapAngle360(ex), wrapAngle360(ey), wrapAngle360(ez)};
}

float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float angle(Quat a, Quat b) {
    // atan2 of the difference stays precise for small angles, where acos of the dot does not.
    Quat d = a.inverse() * b;
    float sine = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sine, std::fabs(d.w)) * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float total = angle(from, to);
    if (total <= maxDegrees || total == 0.0f) return to;
    return slerp(from, to, maxDegrees / total);
}

}  // namespace engine
