#pragma once

#include <functional>

#include "vehicle/CamLocation.hpp"
#include "vehicle/DriverInput.hpp"

namespace game {

// What the driving loop asks of the systems around the car: its driver, the fitted upgrades, the camera
// rig and the car's incident handling. Each is filled in by the system that owns the answer; an empty
// hook means that system is not in the scene.
struct CarHooks {
    // The driver's input for this frame. Without a driver nothing is pressed.
    std::function<DriverInput()> driver;
    // Top speed of the fitted engine, km/h; steering narrows towards it. Without it steering stays full.
    std::function<float()> maxSpeed;
    // Force of the fitted brake, which the hand brake uses. Without it the hand brake only loosens grip.
    std::function<float()> brakeForce;
    // Without a camera rig the car is heard from outside.
    std::function<CamLocation()> activeCamera;
    // Damage check; true when the car is wrecked and its ending has taken this frame.
    std::function<bool()> wreckCheck;
    // Close-overtake sensing, each frame; the owner decides in which level kinds it runs.
    std::function<void()> closeOvertakes;
    // Skid marks, started before the first frame.
    std::function<void()> startSkidMarks;
};

}  // namespace game
