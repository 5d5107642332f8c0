#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The driving HUD's digital speed and gear display.
class ModernDashboard : public engine::Component {
  public:
    static inline engine::Ref<ModernDashboard> instance;

    engine::Ref<engine::Text> speed;
    engine::Ref<engine::Text> gear;

    void awake() override;
    void references(engine::ReferenceVisitor& visit) override { visit(speed, gear); }

    // At least two digits: 7 shows as "07".
    void setSpeed(int value);
    // "R" for -1, otherwise the number.
    void setGear(int value);
};

}  // namespace game
