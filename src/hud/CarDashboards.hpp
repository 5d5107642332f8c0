#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/RectTransform.hpp"
#include "vehicle/NeedleGauge.hpp"

namespace game {

// The HUD's dials.
class RpmDashboardConfig : public NeedleDial<RpmDashboardConfig> {
  public:
    RpmDashboardConfig() : NeedleDial(2.0f, false) {}
    engine::Ref<engine::RectTransform> rpmDashboardLine;
    static constexpr auto kNeedle = &RpmDashboardConfig::rpmDashboardLine;
};

class SpeedDashboardConfig : public NeedleDial<SpeedDashboardConfig> {
  public:
    SpeedDashboardConfig() : NeedleDial(5.0f, false) {}
    engine::Ref<engine::RectTransform> speedDashboardLine;
    static constexpr auto kNeedle = &SpeedDashboardConfig::speedDashboardLine;
};

// The HUD's analogue speed and engine-speed dials.
class CarDashboards : public engine::Component {
  public:
    static inline engine::Ref<CarDashboards> instance;

    RpmDashboardConfig rpmDashboard;
    SpeedDashboardConfig speedDashboard;

    void awake() override;
    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(rpmDashboard.rpmDashboardLine, speedDashboard.speedDashboardLine);
    }

    // The targets are clamped to the dial's range: the HUD needles themselves are not.
    void setRpmValue(float rpm);
    void setSpeedValue(float speed);
};

}  // namespace game
