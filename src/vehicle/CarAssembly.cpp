/*
 * Builds a car's object tree from one content record and fills a CarMovement with references to
 * the parts. The root gets its body, collider and CarMovement first; then the wheels and the
 * helper builders hang child objects under it. Two steps depend on earlier ones: the dials attach
 * to the steering wheel made by buildConfig, and the skid mark uses a clip that buildSounds makes
 * available. The root is switched off before its components are added and is still off on return.
 */
#include "vehicle/CarAssembly.hpp"

#include <string>

#include "platform/audio/AudioSystem.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/render/LineRenderer.hpp"
#include "services/SoundClips.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// In the order of content.wheelPositions; assembleWheels passes the matching indices 0 to 3.
constexpr const char* kWheelNames[] = {"FrontLeft", "FrontRight", "RearLeft", "RearRight"};

// The position is set after attaching, so it is an offset from the parent.
GameObject& child(Transform& parent, std::string name, Vec3 localPosition) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&parent, false);
    object.transform().setLocalPosition(localPosition);
    return object;
}

// The index, 0 to 3, picks only the name and the mounting position; radius, mass, suspension and
// friction are the same for all four wheels.
engine::WheelCollider& physicsWheel(Transform& body, const CarContent& content, int index) {
    GameObject& object = child(body, kWheelNames[index], content.wheelPositions[index]);
    auto& wheel = object.addComponent<engine::WheelCollider>();
    wheel.setRadius(content.wheel.radius);
    wheel.setMass(content.wheel.mass);
    wheel.setSuspensionDistance(content.wheel.suspensionDistance);
    wheel.setSuspensionSpring(content.wheel.spring);
    wheel.setForceAppPointDistance(content.wheel.forceAppPointDistance);
    wheel.setAntiLock(content.wheel.antiLock);
    wheel.setForwardFriction(content.forwardFriction);
    wheel.setSidewaysFriction(content.sidewaysFriction);
    // Sits at the wheel's own origin; index 0 gives the name "FrontLeftModel".
    child(object.transform(), std::string(kWheelNames[index]) + "Model", Vec3::zero());
    return wheel;
}

void buildConfig(CarMovement& car, const CarContent& content) {
    Transform& body = car.transform();
    CarConfig& config = car.carConfig;
    config.skidmarkWidth = content.skidmarkWidth;
    config.IdleRPM = content.idleRpm;
    config.MaxEngineRPM = content.maxEngineRpm;
    config.EngineTorque = content.engineTorque;
    config.BreakePower = content.brakePower;
    config.gearType = content.gearType;
    config.GearSettings = content.gear;
    config.CenterOfMass = child(body, "CenterOfMass", content.centerOfMass).transform();
    // Half the size on either side of the centre gives the faces of the collider box. With centre
    // z 0.1 and length 4.4, front is 2.3 and rear is -2.1, both in the body's own space.
    const float top = content.bodyCenter.y + content.bodySize.y * 0.5f;
    const float front = content.bodyCenter.z + content.bodySize.z * 0.5f;
    const float rear = content.bodyCenter.z - content.bodySize.z * 0.5f;
    // Placed by proportion from the box: level with its top and at 30% of the front face's z, so a
    // front of 2.3 gives 0.69.
    config.steeringWheelTrans = child(body, "SteeringWheel", {-0.35f, top, front * 0.3f}).transform();
    config.RearRayTrans = child(body, "RearRay", {0.0f, content.bodyCenter.y, rear}).transform();
}

// Each light is a bare child object on the middle line of the front or rear face. The brake light
// sits 0.1 higher, so it does not share a spot with the reverse light.
void buildLights(CarMovement& car, const CarContent& content) {
    Transform& body = car.transform();
    const float front = content.bodyCenter.z + content.bodySize.z * 0.5f;
    const float rear = content.bodyCenter.z - content.bodySize.z * 0.5f;
    const float y = content.bodyCenter.y;
    car.lights.frontLight.lightOn = child(body, "FrontLight", {0.0f, y, front});
    car.lights.reverseLight.lightOn = child(body, "ReverseLight", {0.0f, y, rear});
    car.lights.breakeLight.lightOn = child(body, "BrakeLight", {0.0f, y + 0.1f, rear});
}

void buildSounds(CarMovement& car) {
    engine::AudioClipLibrary& clips = engine::audioClips();
    // The idle clip stands for the whole set: the first car that finds it absent creates all
    // clips, and later cars reuse them. buildSkidMark fetches its clip without such a check, so it
    // has to run after this.
    if (!clips.contains(SoundClips::ENGINE_IDLE)) SoundClips::createAll(clips);
    car.carSounds.interiorIdle = clips.get(SoundClips::ENGINE_IDLE);
    car.carSounds.exteriorIdle = clips.get(SoundClips::ENGINE_IDLE);
    // Inside and outside share one clip but have a source each, so the two can be played and set
    // independently.
    car.carSounds.Interior =
        child(car.transform(), "InteriorSound", Vec3::zero()).addComponent<engine::AudioSource>();
    car.carSounds.Exterior =
        child(car.transform(), "ExteriorSound", Vec3::zero()).addComponent<engine::AudioSource>();
}

// Dark rubber, half see-through, so marks laid over each other darken the road.
constexpr engine::Color kSkidMarkColor{0.05f, 0.05f, 0.05f, 0.6f};

void buildSkidMark(CarMovement& car) {
    GameObject& mark = child(car.transform(), "SkidMark", Vec3::zero());
    // Switched off before its components are added and left off, so a new car starts without a
    // mark.
    mark.setActive(false);
    mark.addComponent<engine::LineRenderer>().color = kSkidMarkColor;
    auto& sound = mark.addComponent<engine::AudioSource>();
    sound.setClip(engine::audioClips().get(SoundClips::SKID));
    sound.setLoop(true);
    car.skidMark = mark;
}

void buildDials(CarMovement& car, const CarContent& content) {
    // Dereferences the transform that buildConfig stores, so that builder has to run first.
    Transform& wheel = *car.carConfig.steeringWheelTrans;
    car.interiorRpmMeter.rpmDashboardLine = child(wheel, "RpmNeedle", {-0.1f, 0.1f, 0.1f}).transform();
    car.interiorRpmMeter.maxValue = static_cast<int>(content.maxEngineRpm);
    car.interiorRpmMeter.maxAngle = 270.0f;
    car.interiorSpeedMeter.speedDashboardLine = child(wheel, "SpeedNeedle", {0.1f, 0.1f, 0.1f}).transform();
    // Adding 0.5 before the cast rounds to the nearest whole number: 180.6 becomes 181, where the
    // cast alone would give 180.
    car.interiorSpeedMeter.maxValue = static_cast<int>(content.gear.topSpeed(content.engineTorque) + 0.5f);
    car.interiorSpeedMeter.maxAngle = 270.0f;
}

}  // namespace

CarMovement& assembleCar(const CarContent& content, Vec3 position, float heading, GameMode mode) {
    GameObject& object = GameObject::create(content.id);
    // Keeps the car inactive while its references are still being filled. Nothing below switches
    // it on again, so that is left to the caller, after any changes of its own.
    object.setActive(false);
    object.transform().setPosition(position);
    object.transform().setEulerAngles({0.0f, heading, 0.0f});
    object.addComponent<engine::Rigidbody>().setMass(content.mass);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.setSize(content.bodySize);
    box.setCenter(content.bodyCenter);
    auto& car = object.addComponent<CarMovement>();
    car.gameMode = mode;
    assembleWheels(car.wheels, car.transform(), content);
    buildConfig(car, content);
    buildLights(car, content);
    buildSounds(car);
    buildSkidMark(car);
    buildDials(car, content);
    useStockFigures(car, content.brakePower);
    return car;
}

// Each axle has its own motor flag, so front, rear and four-wheel drive follow from the two
// values. Indices and slots have to stay paired, or a wheel would be mounted at another one's
// position.
void assembleWheels(Wheels& wheels, Transform& body, const CarContent& content) {
    wheels.frontWheels.useMotor = content.frontMotor;
    wheels.rearWheels.useMotor = content.rearMotor;
    wheels.frontWheels.FrontLeft.wheelCollider = physicsWheel(body, content, 0);
    wheels.frontWheels.FrontRight.wheelCollider = physicsWheel(body, content, 1);
    wheels.rearWheels.RearLeft.wheelCollider = physicsWheel(body, content, 2);
    wheels.rearWheels.RearRight.wheelCollider = physicsWheel(body, content, 3);
}

void useStockFigures(CarMovement& car, float brakeForce) {
    // The hook can outlive the car, so it holds a Ref and tests it on each call, returning 0 once
    // the car is gone.
    const engine::Ref<CarMovement> self(car);
    // Worked out at each call, so later changes to the gear settings or the torque take effect at
    // once.
    car.hooks.maxSpeed = [self] {
        return self ? self->carConfig.GearSettings.topSpeed(self->carConfig.EngineTorque) : 0.0f;
    };
    // Holds its own copy of the number, so changing BreakePower in the configuration later does
    // not alter it.
    car.hooks.brakeForce = [brakeForce] { return brakeForce; };
}

}  // namespace game
