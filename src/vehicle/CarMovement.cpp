#include "vehicle/CarMovement.hpp"

#include <algorithm>
#include <cmath>

#include "hud/CarSteeringManager.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {
namespace {

using engine::Input;
using engine::Key;

// Desktop keys and a game controller's buttons for the shifts and the hand brake.
bool gearUpPressed() {
    return Input::getKeyDown(Key::LeftShift) || Input::getKeyDown(Key::GamepadRightShoulder);
}

bool gearDownPressed() {
    return Input::getKeyDown(Key::LeftControl) || Input::getKeyDown(Key::GamepadLeftShoulder);
}

bool handBrakeKeyHeld() {
    return Input::getKey(Key::Space) || Input::getKey(Key::GamepadA);
}

float steeringValue() {
    return CarSteeringManager::instance ? CarSteeringManager::instance->getSteeringValue() : 0.0f;
}

CarLight* lit(CarLight& light) {
    return light.getStatus() == LightStatus::On ? &light : nullptr;
}
CarLight* unlit(CarLight& light) {
    return light.getStatus() == LightStatus::On ? nullptr : &light;
}

}  // namespace

void CarMovement::awake() {
    if (gameMode == GameMode::GamePlay) registerPlayerCar();
    carRb = getComponent<engine::Rigidbody>();
    if (carRb && carConfig.CenterOfMass) carRb->setCenterOfMass(carConfig.CenterOfMass->localPosition());
    wheels.Start();
}

void CarMovement::registerPlayerCar() {
    // The game activates one player car per drive; a stale one from before gives way.
    if (playerCar && playerCar.get() != this) engine::GameObject::destroy(playerCar->gameObject());
    playerCar = engine::Ref<CarMovement>(*this);
}

void CarMovement::start() {
    if (gameMode == GameMode::Menu) return;
    carSounds.Start();
    interiorRpmMeter.recordStartAngle();
    interiorSpeedMeter.recordStartAngle();
    gearUpOrDown(GearUpDown::none);
    if (hooks.startSkidMarks) hooks.startSkidMarks();
}

float CarMovement::getSpeed() const {
    if (!carRb) return 0.0f;
    return engine::clamp(carRb->velocity().magnitude() * 3.6f, 0.0f, currentGearMaxSpeed);
}

void CarMovement::gearUpOrDown(GearUpDown gearUpDown) {
    const Gear& gear = carConfig.GearSettings;
    if (gearUpDown == GearUpDown::up) ++currentGear;
    if (gearUpDown == GearUpDown::down) --currentGear;
    currentGear = std::clamp(currentGear, -1, static_cast<int>(gear.GearboxGearRatio.size()) - 1);
    currentGearMaxSpeed = 0.0f;
    previousGearMaxSpeed = 0.0f;
    if (currentGear < 0) {
        currentGearMaxSpeed = gear.bandWidth(carConfig.EngineTorque, gear.ReverseGearRatio);
    } else {
        for (int i = 0; i <= currentGear; ++i) {
            currentGearMaxSpeed += gear.bandWidth(carConfig.EngineTorque, gear.GearboxGearRatio[i]);
            if (i < currentGear) previousGearMaxSpeed = currentGearMaxSpeed;
        }
    }
    if (ModernDashboard::instance) ModernDashboard::instance->setGear(currentGear < 0 ? -1 : currentGear + 1);
    lights.reverseLight.statusChange(currentGear == -1 ? StatusChange::On : StatusChange::Off);
}

void CarMovement::update() {
    wheels.setWheelPositions();
    carSounds.UpdateInit();
    if (gameMode == GameMode::Menu) {
        wheels.setFootBreakeForce(kMenuBrakeTorque, &lights.breakeLight);
        return;
    }
    if (hooks.wreckCheck && hooks.wreckCheck()) return;
    Pedals* pedals = Pedals::instance.get();
    const float pedal = pedals ? pedals->getValue() : 0.0f;
    if (hooks.closeOvertakes) hooks.closeOvertakes();
    if (pedals) pedals->setAudioValue(pedal);
    const float speed = getSpeed();
    const float bandBottomThen = previousGearMaxSpeed;
    const float bandTopThen = currentGearMaxSpeed;
    wheels.setFootBreakeForce(0.0f, lit(lights.breakeLight));
    shiftGears(pedal);
    const float drive = pedalDrive(pedal);
    // No torque at the band top, so the car cannot outrun its gear.
    wheels.setForce(getSpeed() < currentGearMaxSpeed ? drive * carConfig.EngineTorque : 0.0f);
    handBrake();
    steer();
    updateDials(speed, bandBottomThen, bandTopThen);
    updateEnginePitch();
}

void CarMovement::shiftGears(float pedal) {
    switch (carConfig.gearType) {
        case GearTypes::FullAutomatic:
            shiftFullAutomatic(pedal);
            break;
        case GearTypes::Manuel:
            shiftManuel();
            break;
        case GearTypes::RealAutomatic:
            shiftRealAutomatic();
            break;
    }
}

void CarMovement::shiftFullAutomatic(float pedal) {
    if (currentGear >= 0 && getSpeed() >= currentGearMaxSpeed)
        gearUpOrDown(GearUpDown::up);
    else if (pedal > 0.0f && currentGear == -1 && getSpeed() < kStandstillSpeed)
        gearUpOrDown(GearUpDown::up);
    if (currentGear >= 1 && getSpeed() <= previousGearMaxSpeed)
        gearUpOrDown(GearUpDown::down);
    else if (pedal < 0.0f && currentGear == 0 && getSpeed() < kStandstillSpeed)
        gearUpOrDown(GearUpDown::down);
}

void CarMovement::shiftManuel() {
    if (gearUpPressed()) gearUpOrDown(GearUpDown::up);
    if (gearDownPressed()) gearUpOrDown(GearUpDown::down);
}

void CarMovement::shiftRealAutomatic() {
    if (currentGear >= 0) {
        if (getSpeed() >= currentGearMaxSpeed) gearUpOrDown(GearUpDown::up);
        if (currentGear >= 1 && getSpeed() <= previousGearMaxSpeed) gearUpOrDown(GearUpDown::down);
    }
    if (gearUpPressed() && currentGear == -1 && getSpeed() < kStandstillSpeed) gearUpOrDown(GearUpDown::up);
    if (gearDownPressed() && currentGear == 0 && getSpeed() < kStandstillSpeed)
        gearUpOrDown(GearUpDown::down);
}

float CarMovement::pedalDrive(float pedal) {
    const bool reverse = currentGear == -1;
    bool braking;
    float drive;
    if (carConfig.gearType == GearTypes::FullAutomatic) {
        // In reverse the brake pedal drives backwards.
        braking = reverse ? pedal > 0.0f : pedal < 0.0f;
        drive = pedal;
    } else {
        // The throttle drives backwards in reverse.
        braking = pedal < 0.0f;
        drive = reverse ? -pedal : pedal;
    }
    if (!braking) return drive;
    footBrake();
    return 0.0f;
}

void CarMovement::footBrake() {
    wheels.setFootBreakeForce(carConfig.BreakePower, unlit(lights.breakeLight));
    if (Pedals::instance) Pedals::instance->setAudioValue(0.0f);
}

void CarMovement::handBrake() {
    const bool held = handBrakeKeyHeld() || (hooks.handbrakeButton && hooks.handbrakeButton());
    const float force = hooks.brakeForce ? hooks.brakeForce() : 0.0f;
    wheels.setHandBreakeForce(held ? force : 0.0f);
}

void CarMovement::steer() {
    const float maxSpeed = hooks.maxSpeed ? hooks.maxSpeed() : 0.0f;
    const float share =
        maxSpeed > 0.0f ? engine::clamp(1.0f - getSpeed() / maxSpeed, kTopSpeedSteering, 1.0f) : 1.0f;
    wheels.setSteerAngle(share * steeringValue() * CarConfig::MaxSteerAngle);
    if (auto* wheel = carConfig.steeringWheelTrans.get()) {
        // A second read: tilt steering smooths on every read.
        engine::Vec3 angles = wheel->localEulerAngles();
        angles.z = -(steeringValue() * CarConfig::WheelSteeringMaxAngle);
        wheel->setLocalEulerAngles(angles);
    }
}

void CarMovement::updateDials(float speed, float bandBottomThen, float bandTopThen) {
    if (ModernDashboard::instance) ModernDashboard::instance->setSpeed(static_cast<int>(getSpeed()));
    const float band = bandTopThen - bandBottomThen;
    const float share = band > 0.0f ? (speed - bandBottomThen) / band : 0.0f;
    interiorRpmMeter.setRpmValue(share * (carConfig.MaxEngineRPM - carConfig.IdleRPM) + carConfig.IdleRPM);
    interiorSpeedMeter.setSpeedValue(getSpeed());
}

void CarMovement::updateEnginePitch() {
    const float audio = Pedals::instance ? Pedals::instance->getAudioValue() : 0.0f;
    const float throttle = engine::clamp(std::fabs(audio), 0.1f, 1.0f);
    const float pitch = std::max(interiorRpmMeter.getValue() * throttle, 0.0f) + 0.3f;
    const CamLocation camera = hooks.activeCamera ? hooks.activeCamera() : CamLocation::Exterior;
    if (engine::AudioSource* source = carSounds.getAudioSource(camera)) source->setPitch(pitch);
}

void CarMovement::references(engine::ReferenceVisitor& visit) {
    carConfig.references(visit);
    lights.references(visit);
    wheels.references(visit);
    carSounds.references(visit);
    visit(interiorRpmMeter.rpmDashboardLine, interiorSpeedMeter.speedDashboardLine, carRb);
}

}  // namespace game
