#include "vehicle/CarMovement.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {
namespace {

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
    const DriverInput input = hooks.driver ? hooks.driver() : DriverInput{};
    const float pedal = input.pedal;
    if (hooks.closeOvertakes) hooks.closeOvertakes();
    pedalAudioTarget_ = pedal;
    const float speed = getSpeed();
    const float bandBottomThen = previousGearMaxSpeed;
    const float bandTopThen = currentGearMaxSpeed;
    wheels.setFootBreakeForce(0.0f, lit(lights.breakeLight));
    shiftGears(input);
    const float drive = pedalDrive(pedal);
    // No torque at the band top, so the car cannot outrun its gear.
    wheels.setForce(getSpeed() < currentGearMaxSpeed ? drive * carConfig.EngineTorque : 0.0f);
    handBrake(input.handBrake);
    steer(input);
    updateDials(speed, bandBottomThen, bandTopThen);
    updateEnginePitch(input.pedalAudio);
}

void CarMovement::shiftGears(const DriverInput& input) {
    switch (carConfig.gearType) {
        case GearTypes::FullAutomatic:
            shiftFullAutomatic(input.pedal);
            break;
        case GearTypes::Manuel:
            shiftManuel(input);
            break;
        case GearTypes::RealAutomatic:
            shiftRealAutomatic(input);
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

void CarMovement::shiftManuel(const DriverInput& input) {
    if (input.shiftUp) gearUpOrDown(GearUpDown::up);
    if (input.shiftDown) gearUpOrDown(GearUpDown::down);
}

void CarMovement::shiftRealAutomatic(const DriverInput& input) {
    if (currentGear >= 0) {
        if (getSpeed() >= currentGearMaxSpeed) gearUpOrDown(GearUpDown::up);
        if (currentGear >= 1 && getSpeed() <= previousGearMaxSpeed) gearUpOrDown(GearUpDown::down);
    }
    if (input.shiftUp && currentGear == -1 && getSpeed() < kStandstillSpeed) gearUpOrDown(GearUpDown::up);
    if (input.shiftDown && currentGear == 0 && getSpeed() < kStandstillSpeed) gearUpOrDown(GearUpDown::down);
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
    pedalAudioTarget_ = 0.0f;
}

void CarMovement::handBrake(bool held) {
    const float force = hooks.brakeForce ? hooks.brakeForce() : 0.0f;
    wheels.setHandBreakeForce(held ? force : 0.0f);
}

void CarMovement::steer(const DriverInput& input) {
    const float maxSpeed = hooks.maxSpeed ? hooks.maxSpeed() : 0.0f;
    const float share =
        maxSpeed > 0.0f ? engine::clamp(1.0f - getSpeed() / maxSpeed, kTopSpeedSteering, 1.0f) : 1.0f;
    wheels.setSteerAngle(share * input.steering * CarConfig::MaxSteerAngle);
    if (auto* wheel = carConfig.steeringWheelTrans.get()) {
        engine::Vec3 angles = wheel->localEulerAngles();
        angles.z = -(input.steeringWheel * CarConfig::WheelSteeringMaxAngle);
        wheel->setLocalEulerAngles(angles);
    }
}

void CarMovement::updateDials(float speed, float bandBottomThen, float bandTopThen) {
    const float band = bandTopThen - bandBottomThen;
    const float share = band > 0.0f ? (speed - bandBottomThen) / band : 0.0f;
    interiorRpmMeter.setRpmValue(share * (carConfig.MaxEngineRPM - carConfig.IdleRPM) + carConfig.IdleRPM);
    interiorSpeedMeter.setSpeedValue(getSpeed());
}

void CarMovement::updateEnginePitch(float pedalAudio) {
    const float throttle = engine::clamp(std::fabs(pedalAudio), 0.1f, 1.0f);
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
