#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/physics/RaycastHit.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Routine.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The player car's close-overtake sensing: two rays, to the left and to the right of the car's rear ray
// point, each CLOSE_OVERTAKE_DISTANCE long, cast every frame from the driving loop. A traffic car they
// touch while the player is clearly faster counts once, and again 3 s later if it is still there.
// It sits on the car's object; attach() hands it to the car's loop.
class CloseOvertakeSensor : public engine::Component {
  public:
    // The player must be this much faster than the traffic car.
    static constexpr float kSpeedFactor = 1.15f;
    // Scaled seconds until a counted car may count again.
    static constexpr float kForgetAfter = 3.0f;

    // The speed (km/h) of the traffic car whose object, or one of whose parents, the ray touched;
    // none when it is no traffic car.
    std::function<std::optional<float>(const engine::GameObject&)> trafficSpeed;
    // One more close overtake (the highway's count).
    std::function<void()> counted;
    // Traffic cars counted in the last 3 seconds.
    std::vector<engine::Ref<engine::GameObject>> overtakeCars;

    // Puts the sensor on the car and makes the car's loop cast the rays each frame.
    static CloseOvertakeSensor& attach(CarMovement& car);

    // Both rays, each result (hit or not) to CloseOvertakeControl.
    void sense();
    void CloseOvertakeControl(const std::optional<engine::RaycastHit>& hit);

    void references(engine::ReferenceVisitor& visit) override { visit(overtakeCars); }

  private:
    bool counts(const engine::GameObject& object) const;
    engine::Routine DeleteOvertakeCar(engine::Ref<engine::GameObject> car);
};

}  // namespace game
