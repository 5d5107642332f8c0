#pragma once

#include <functional>
#include <string>

#include "vehicle/CamLocation.hpp"
#include "vehicle/DriverInput.hpp"

namespace game {

// The bar that shows the car's health (the minimap's health bar). While it is not there or not active
// the car takes no damage and cannot be wrecked.
struct HealthBarHooks {
    std::function<bool()> Activated;
    // The shown fill, which glides after each new value; 0 once it has run down.
    std::function<float()> getValue;
    // The full fill.
    std::function<float()> maxValue;
    // Fill units, 0 .. maxValue.
    std::function<void(float)> SetValue;
};

// What the driving loop asks of the systems around the car: its driver, the fitted upgrades, the camera
// rig, the HUD's bars and panels and the game manager of the drive. Each is filled in by the system that
// owns the answer; an empty hook means that system is not in the scene.
struct CarHooks {
    // Whether the player watched the advert to its end.
    using ChangeProcess = std::function<void(bool result)>;
    using StartProcess = std::function<void()>;

    // The driver's input for this frame. Without a driver nothing is pressed.
    std::function<DriverInput()> driver;
    // Top speed of the fitted engine, km/h; steering narrows towards it. Without it steering stays full.
    std::function<float()> maxSpeed;
    // Force of the fitted brake, which the hand brake uses. Without it the hand brake only loosens grip.
    std::function<float()> brakeForce;
    // Without a camera rig the car is heard from outside.
    std::function<CamLocation()> activeCamera;
    // Close-overtake sensing, each frame; the owner decides in which level kinds it runs.
    std::function<void()> closeOvertakes;

    HealthBarHooks health;
    // The continuation offer (the rebirth panel's Show): a title and the process that hears the outcome.
    // Without it a wrecked car is never offered a repair.
    std::function<void(const std::string& title, ChangeProcess process)> RebirthShow;
    // The game manager's slow stop before a result (FinishNumerator). Without it nothing can end the
    // drive, so a wrecked car is logged and drives on.
    std::function<void(StartProcess process)> FinishNumerator;
    // Opens the failure panel with this reason and the running kind's name and icon.
    std::function<void(const std::string& title)> levelFailed;
    // Set only on a highway free ride that earns money: pays the ride's earnings and shows them as a
    // completed drive. A wreck then ends the ride this way instead of failing it.
    std::function<void()> freeRidePayout;
    // Set only in the drift task: the drift chain's scoring, with whether a collision ends the chain.
    std::function<void(bool collided)> Drift;
    // Whether the running kind draws skid marks (the highway kinds do not). Without it the car does.
    std::function<bool()> skidMarks;
};

}  // namespace game
