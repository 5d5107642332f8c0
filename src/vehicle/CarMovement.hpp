#pragma once

#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CarConfig.hpp"
#include "vehicle/CarHooks.hpp"
#include "vehicle/CarLight.hpp"
#include "vehicle/CarSounds.hpp"
#include "vehicle/NeedleGauge.hpp"
#include "vehicle/Wheels.hpp"

namespace game {

// The player's car: a gearbox of speed bands, pedal to torque or brake, hand brake and speed-dependent
// steering, fed to the wheels every frame from its driver's input, and the interior dials and engine
// sound that follow. The HUD reads the speed, the gear and the engine speed from it. A Menu car (the
// garage's display car) only holds itself still.
class CarMovement : public engine::Component {
  public:
    enum class GearUpDown { up = 0, down = 1, none = 2 };

    // Brake torque that holds a display car still.
    static constexpr float kMenuBrakeTorque = 5000.0f;
    // Below this speed (km/h) the gearbox may change between reverse and first gear.
    static constexpr float kStandstillSpeed = 1.0f;
    // Steering at the top speed, as a share of the full angle.
    static constexpr float kTopSpeedSteering = 0.25f;

    static inline engine::Ref<CarMovement> playerCar;

    CarHooks hooks;
    CarConfig carConfig;
    CarLights lights;
    Wheels wheels;
    CarSounds carSounds;
    CarInteriorRpmMeter interiorRpmMeter;
    CarInteriorSpeedMeter interiorSpeedMeter;
    GameMode gameMode = GameMode::GamePlay;
    int currentGear = 0;  // -1 reverse, 0 first gear, n gear n + 1
    engine::Ref<engine::Rigidbody> carRb;

    void awake() override;
    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override;

    // km/h, never above the current band's top.
    float getSpeed() const;
    void gearUpOrDown(GearUpDown gearUpDown);

    // The current gear's speed band, km/h.
    float bandBottom() const { return previousGearMaxSpeed; }
    float bandTop() const { return currentGearMaxSpeed; }
    // The gear as the driver reads it: -1 reverse, 1 first gear, n gear n.
    int gearNumber() const { return currentGear < 0 ? -1 : currentGear + 1; }
    // The engine speed the interior dial aims at.
    float engineRpm() const { return interiorRpmMeter.targetValue; }
    // Where the engine sound's pedal should glide: the pedal, or 0 while the foot brake holds.
    float pedalAudioTarget() const { return pedalAudioTarget_; }

  private:
    void registerPlayerCar();
    void shiftGears(const DriverInput& input);
    void shiftFullAutomatic(float pedal);
    void shiftManuel(const DriverInput& input);
    void shiftRealAutomatic(const DriverInput& input);
    // Drive value for the pedal, or the foot brake when the pedal works against the gear.
    float pedalDrive(float pedal);
    void footBrake();
    void handBrake(bool held);
    void steer(const DriverInput& input);
    void updateDials(float speed, float bandBottomThen, float bandTopThen);
    void updateEnginePitch(float pedalAudio);

    float currentGearMaxSpeed = 0.0f;
    float previousGearMaxSpeed = 0.0f;
    float pedalAudioTarget_ = 0.0f;
};

}  // namespace game
