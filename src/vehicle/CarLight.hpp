#pragma once

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace game {

enum class LightStatus { On = 0, Off = 1 };
enum class StatusChange { On = 0, Off = 1, Toggle = 2 };

// A light is its lit model shown or hidden.
class CarLight {
  public:
    engine::Ref<engine::GameObject> lightOn;

    LightStatus getStatus() const { return status; }
    void statusChange(StatusChange param);
    void references(engine::ReferenceVisitor& visit) { visit(lightOn); }

  private:
    void set(LightStatus value);

    // The enumeration's zero value, whatever the lit model shows at first.
    LightStatus status = LightStatus::On;
};

struct CarLights {
    CarLight frontLight;
    CarLight reverseLight;
    CarLight breakeLight;

    void references(engine::ReferenceVisitor& visit) {
        frontLight.references(visit);
        reverseLight.references(visit);
        breakeLight.references(visit);
    }
};

}  // namespace game
