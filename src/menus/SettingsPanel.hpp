/*
 * Offers five argument-free handlers that feed two private methods: the quality ones hand
 * chooseQuality a level, the steering ones hand chooseSteering a SteeringType.
 */
#pragma once

#include "hud/SteeringType.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Image.hpp"

namespace game {

// The settings screen's quality and steering choices; a marker image shows white on each selected one.
class SettingsPanel : public engine::Component {
  public:
    engine::Ref<engine::Image> qualityLow;
    engine::Ref<engine::Image> qualityMedium;
    engine::Ref<engine::Image> qualityHigh;
    engine::Ref<engine::Image> steeringWheel;
    engine::Ref<engine::Image> acceleration;

    void onEnable() override;
    void references(engine::ReferenceVisitor& visit) override {
        // All five marker handles are passed to the visitor; a marker added to the class belongs
        // in this list too.
        visit(qualityLow, qualityMedium, qualityHigh, steeringWheel, acceleration);
    }

    void UpdateUI();
    // Quality levels count from 1, so low is 1 and high is 3.
    void SetQualityLow() { chooseQuality(1); }
    void SetQualityMedium() { chooseQuality(2); }
    void SetQualityHigh() { chooseQuality(3); }
    void SteeringWheelEvent() { chooseSteering(SteeringType::SteeringWheel); }
    void AccelerationEvent() { chooseSteering(SteeringType::Acceleration); }

  private:
    void chooseQuality(int level);
    void chooseSteering(SteeringType type);
};

}  // namespace game
