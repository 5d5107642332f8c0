#pragma once

#include "hud/NeedleGauge.hpp"
#include "platform/scene/Component.hpp"

namespace game {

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
