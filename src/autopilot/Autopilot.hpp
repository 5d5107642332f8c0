#pragma once

#include <vector>

#include "autopilot/CityRoute.hpp"
#include "autopilot/DriftDriver.hpp"
#include "autopilot/HighwayDriver.hpp"
#include "autopilot/ParkDriver.hpp"
#include "autopilot/Unstick.hpp"
#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"
#include "vehicle/DriverInput.hpp"

namespace engine {
class Engine;
}

namespace game {

class CarMovement;

// The game's own driver of the player's car. It presses only what a player presses (the pedal and the
// steering), so the car drives with its real physics: in the city it follows the traffic's network to the
// checkpoint task's marker, or cruises from street to street on a free ride, braking for bends and for
// cars ahead; on the highway it keeps to a lane and passes slower traffic in the next one. In the park
// and drift tasks the city drive takes the car off the streets to the box or the square, where the
// task's own driver takes over.
class Autopilot : public engine::Component {
  public:
    // Cruising speed on the highway, km/h.
    float highwaySpeed = 140.0f;

    void update() override;

    // This frame's input for the player's car; nothing pressed without one.
    DriverInput drive();

  private:
    DriverInput driveCity(const CarMovement& car);
    // The running task's next goal and where it lies, or none on a free ride.
    bool taskTarget(engine::Vec3& target, RouteGoal& goal) const;
    void replan(const CarMovement& car, engine::Vec3 target, RouteGoal goal);
    void pickCruiseTarget(engine::Vec3 from);
    engine::Vec3 lookAhead(engine::Vec3 at, float distance);
    // The highest speed that still lets the car slow for what lies ahead on the route and in its way,
    // m/s.
    float safeSpeed(const CarMovement& car) const;
    float trafficLimit(const CarMovement& car, float reach, float width) const;

    std::vector<RoutePoint> route_;
    std::size_t progress_ = 0;
    engine::Vec3 routeFrom_;  // where the car stood when the route was planned
    engine::Vec3 target_;
    bool hasTarget_ = false;
    float replanIn_ = 0.0f;
    int cruiseSeed_ = 1;
    CarMovement* driven_ = nullptr;
    ParkDriver park_;
    DriftDriver drift_;
    HighwayDriver highway_;
    Unstick unstick_;
};

// Puts an autopilot into every driving scene the engine loads from now on.
void autopilotEveryDrive(engine::Engine& engine);

}  // namespace game
