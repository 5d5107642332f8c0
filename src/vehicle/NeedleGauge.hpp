#pragma once

#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

// The rule every needle dial shares: the shown value glides towards the target, and the needle turns
// clockwise from its start angle by maxAngle at maxValue.
class NeedleGauge {
  public:
    int maxValue = 0;
    float maxAngle = 0.0f;
    float startAngle = 0.0f;
    float targetValue = 0.0f;

    float displayedValue() const { return currentValue; }

  protected:
    NeedleGauge(float smoothingPerSecond, bool clampDeflection)
        : smoothingPerSecond_(smoothingPerSecond), clampDeflection_(clampDeflection) {}

    // One smoothing step; returns the needle's z angle.
    float step();

    float currentValue = 0.0f;

  private:
    float smoothingPerSecond_;
    bool clampDeflection_;
};

// A HUD needle is a canvas rectangle; an interior needle a transform of the car model, which keeps its
// tilt and turns about its own z axis only.
float needleAngle(const engine::RectTransform& needle);
void setNeedleAngle(engine::RectTransform& needle, float degrees);
float needleAngle(const engine::Transform& needle);
void setNeedleAngle(engine::Transform& needle, float degrees);

// A dial whose needle is the member Dial::kNeedle points at.
template <class Dial>
class NeedleDial : public NeedleGauge {
  public:
    void recordStartAngle() {
        if (auto* line = needle()) startAngle = needleAngle(*line);
    }
    void ValueUpdate() {
        float angle = step();
        if (auto* line = needle()) setNeedleAngle(*line, angle);
    }

  protected:
    using NeedleGauge::NeedleGauge;

  private:
    auto* needle() { return (static_cast<Dial*>(this)->*Dial::kNeedle).get(); }
};

// The dials of the car's interior; their sweep stops at the dial's ends. The HUD's dials share the
// rule (hud/CarDashboards.hpp).
class CarInteriorRpmMeter : public NeedleDial<CarInteriorRpmMeter> {
  public:
    CarInteriorRpmMeter() : NeedleDial(2.0f, true) {}
    engine::Ref<engine::Transform> rpmDashboardLine;
    static constexpr auto kNeedle = &CarInteriorRpmMeter::rpmDashboardLine;

    void setRpmValue(float value) {
        targetValue = value;
        ValueUpdate();
    }
    // The shown share of maxValue.
    float getValue() const { return maxValue > 0 ? currentValue / static_cast<float>(maxValue) : 0.0f; }
};

class CarInteriorSpeedMeter : public NeedleDial<CarInteriorSpeedMeter> {
  public:
    CarInteriorSpeedMeter() : NeedleDial(2.0f, true) {}
    engine::Ref<engine::Transform> speedDashboardLine;
    static constexpr auto kNeedle = &CarInteriorSpeedMeter::speedDashboardLine;

    void setSpeedValue(float value) {
        targetValue = value;
        ValueUpdate();
    }
};

}  // namespace game
