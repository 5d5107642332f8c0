/*
 * Moves a dial's shown value towards its target and turns the result into a needle angle.
 */
#include "vehicle/NeedleGauge.hpp"

#include <algorithm>

#include "platform/math/Mathf.hpp"
#include "platform/time/Time.hpp"

namespace game {

float NeedleGauge::step() {
    // The cap keeps a long frame from overshooting: at 2 per second, 0.1 s covers a fifth of the
    // gap, and 0.5 s or more lands on the target.
    float weight = std::min(1.0f, smoothingPerSecond_ * engine::Time::deltaTime());
    currentValue = engine::lerpUnclamped(currentValue, targetValue, weight);
    // A dial without a full-scale value cannot deflect.
    float deflection = maxValue > 0 ? maxAngle * currentValue / static_cast<float>(maxValue) : 0.0f;
    // maxAngle may be negative, so its two limits are put in order for std::clamp.
    if (clampDeflection_)
        deflection = std::clamp(deflection, std::min(0.0f, maxAngle), std::max(0.0f, maxAngle));
    return startAngle - deflection;
}

float needleAngle(const engine::RectTransform& needle) {
    return needle.localRotationZ();
}
void setNeedleAngle(engine::RectTransform& needle, float degrees) {
    needle.setLocalRotationZ(degrees);
}

float needleAngle(const engine::Transform& needle) {
    return needle.localEulerAngles().z;
}

void setNeedleAngle(engine::Transform& needle, float degrees) {
    engine::Vec3 euler = needle.localEulerAngles();
    needle.setLocalEulerAngles({euler.x, euler.y, degrees});
}

}  // namespace game
