#pragma once

#include <string>

#include "garage/FeatureBar.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace game {

class CarProperties;
struct Car;

// The garage's four stat bars, filled from the car on display. Each bar's full scale is the figure's
// tuning constant, so cars compare on one scale.
class CarFeaturesManager : public engine::Component {
  public:
    static inline engine::Ref<CarFeaturesManager> instance;

    engine::Ref<FeatureBar> maxSpeedBar;
    engine::Ref<FeatureBar> handlingBar;
    engine::Ref<FeatureBar> brakeForceBar;
    engine::Ref<FeatureBar> accelerationBar;

    void awake() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(maxSpeedBar, handlingBar, brakeForceBar, accelerationBar);
    }

    // A car without properties leaves the bars as they are (and logs).
    void setValues(const Car& car);
    void setValues(const CarProperties& properties);

    // "187 KMH" for 187.9: the speed cut towards zero.
    static std::string speedText(float maxSpeed);
    // "%114" for 8000 of 7000: the share rounded to a whole percent, at least two digits.
    static std::string percentText(float figure, float fullScale);

  private:
    static void fill(FeatureBar* bar, float figure, float top, std::string text);
};

}  // namespace game
