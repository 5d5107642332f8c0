#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"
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
//
// Its incidents: contacts cost health while the level shows a health bar, a wrecked car gets one repair
// offer for a rewarded advert or ends the drive, and sliding wheels draw skid marks with a skid sound.
class CarMovement : public engine::Component {
  public:
    enum class GearUpDown { up = 0, down = 1, none = 2 };

    // Brake torque that holds a display car still.
    static constexpr float kMenuBrakeTorque = 5000.0f;
    // Below this speed (km/h) the gearbox may change between reverse and first gear.
    static constexpr float kStandstillSpeed = 1.0f;
    // Steering at the top speed, as a share of the full angle.
    static constexpr float kTopSpeedSteering = 0.25f;
    // Health lost per contact: this share of the squared speed (m/s) at the contact.
    static constexpr float kDamagePerSquaredSpeed = 0.05f;
    // Seconds after a damaging contact during which contacts do no damage.
    static constexpr float kCollisionGrace = 1.0f;
    static constexpr float kFullHealth = 100.0f;
    // Sideways slip beyond which a wheel scores drift, and beyond which it marks the road.
    static constexpr float kDriftSlip = 0.32f;
    static constexpr float kSkidSlip = 0.35f;
    // Skid marks lie this far above the road, and stay this many seconds after their slide.
    static constexpr float kSkidLift = 0.01f;
    static constexpr float kSkidMarkLife = 15.0f;
    // The skid sound's share of the effect volume.
    static constexpr float kSkidVolume = 0.05f;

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
    // Template of one skid mark: an inactive object with a line renderer and a looping skid sound.
    engine::Ref<engine::GameObject> skidMark;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void references(engine::ReferenceVisitor& visit) override;

    // Silences every skid sound for good (results, pause); the marks go on drawing.
    void SkidmarkAudioMute();
    // The engine and the skid marks fall silent (under a result panel).
    void silence();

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
    float health() const { return carHealth; }
    float secondsWithoutDamage() const { return collisionTime; }
    bool repairUsed() const { return rewardUsed; }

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
    // True when the car is wrecked; its repair offer or its ending has then taken this frame.
    bool wreckCheck();
    void repair(bool completed);
    void failureEnding();
    void startSkidMarks();
    engine::Routine wheelSkid(Wheel& wheel);
    // A copy of the skid-mark template on the wheel's contact patch, hidden; none without a template.
    engine::GameObject* newSkidMark(engine::WheelCollider& wheel);
    void endSkidMark(engine::GameObject& mark, Wheel& wheel);

    float currentGearMaxSpeed = 0.0f;
    float previousGearMaxSpeed = 0.0f;
    float pedalAudioTarget_ = 0.0f;
    float carHealth = kFullHealth;
    float collisionTime = 0.0f;
    bool rewardUsed = false;
    // The drive has been ended by the wreck; it ends once.
    bool ended_ = false;
    // The body's velocity as the physics step began: a contact is reported after the step has
    // already taken the speed of the impact away.
    engine::Vec3 velocityBeforeStep_;
    std::vector<engine::Ref<engine::AudioSource>> skidmarkAudioList;
};

}  // namespace game
