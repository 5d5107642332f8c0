#include "scenes/CarModel.hpp"

#include <string>

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kGlass{0.07f, 0.09f, 0.12f, 1.0f};
constexpr Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr Color kRim{0.78f, 0.79f, 0.82f, 1.0f};
constexpr Color kSpoke{0.30f, 0.30f, 0.33f, 1.0f};
// The renderer has no emission: lamp colours well above 1 stay bright even in the sun's shade.
constexpr Color kHeadLamp{2.8f, 2.8f, 2.4f, 1.0f};
constexpr Color kTailLamp{1.5f, 0.08f, 0.06f, 1.0f};
constexpr Color kBrakeLamp{3.2f, 0.15f, 0.10f, 1.0f};
constexpr Color kReverseLamp{2.8f, 2.8f, 2.8f, 1.0f};

constexpr float kLampDepth = 0.04f;

void painted(PaintedParts& parts, Transform& parent, std::string name, MeshPtr mesh, Color paint,
             Vec3 localPosition, Vec3 localEuler = Vec3::zero()) {
    parts.emplace_back(modelPart(parent, std::move(name), std::move(mesh), paint, localPosition, localEuler));
}

void buildBody(PaintedParts& parts, Transform& car, const CarShape& s, Color paint) {
    const float w = s.width, h = s.height, l = s.length;
    painted(parts, car, "Body", meshes::box({w, h, l * 0.7f}), paint, {0, s.bottom + h * 0.5f, s.centreZ});
    const float noseZ = s.front() - l * 0.075f;
    painted(parts, car, "Bumper", meshes::box({w, h * 0.5f, l * 0.15f}), paint,
            {0, s.bottom + h * 0.25f, noseZ});
    painted(parts, car, "Bonnet", meshes::wedge({w, h * 0.5f, l * 0.15f}), paint,
            {0, s.bottom + h * 0.75f, noseZ});
    const float boot = s.bootLength(), tailZ = s.rear() + boot * 0.5f;
    painted(parts, car, "Tail", meshes::box({w, h * 0.6f, boot}), paint, {0, s.bottom + h * 0.3f, tailZ});
    painted(parts, car, "Boot", meshes::wedge({w, h * 0.4f, boot}), paint, {0, s.bottom + h * 0.8f, tailZ},
            {0, 180, 0});
}

void buildCabin(PaintedParts& parts, Transform& car, const CarShape& s, Color paint) {
    const float w = s.cabinWidth(), h = s.cabinHeight(), l = s.cabinLength();
    const float y = s.top() + h * 0.5f;
    const float z = s.cabinZ();
    modelPart(car, "Cabin", meshes::box({w, h, l}), kGlass, {0, y, z});
    const float screen = s.windscreenLength(), rearScreen = s.length * 0.08f;
    modelPart(car, "Windscreen", meshes::wedge({w, h, screen}), kGlass, {0, y, z + (l + screen) * 0.5f});
    modelPart(car, "RearWindow", meshes::wedge({w, h, rearScreen}), kGlass,
              {0, y, z - (l + rearScreen) * 0.5f}, {0, 180, 0});
    painted(parts, car, "Roof", meshes::box({w + 0.02f, 0.05f, l * 0.92f}), paint,
            {0, s.roofTop() - 0.025f, z});
}

// Tyre and rim turn about the model's x axis, as the physics spins it; the spokes show the turning.
void buildWheel(Transform& model, const CarShape& s, float radius, WheelRims rims) {
    const Vec3 across{0, 0, 90};
    modelPart(model, "Tyre", meshes::cylinder(radius, s.tyreWidth), kTyre, Vec3::zero(), across);
    if (rims == WheelRims::Tyres) return;
    modelPart(model, "Rim", meshes::cylinder(radius * 0.62f, s.tyreWidth + 0.02f), kRim, Vec3::zero(),
              across);
    MeshPtr spoke = meshes::box({s.tyreWidth + 0.04f, radius * 1.1f, radius * 0.16f});
    modelPart(model, "Spoke", spoke, kSpoke, Vec3::zero());
    modelPart(model, "Spoke", spoke, kSpoke, Vec3::zero(), {90, 0, 0});
}

void buildWheels(game::CarMovement& car, const CarShape& s, float radius, WheelRims rims) {
    for (game::Wheel* wheel : car.wheels.all()) {
        if (!wheel->wheelCollider) continue;
        if (Transform* model = wheel->wheelCollider->transform().child(0))
            buildWheel(*model, s, radius, rims);
    }
}

// A pair of lamps mirrored about the car's middle, on the car itself or on a lit model (a child of the
// car) that the car shows and hides.
void lampPair(Transform& car, Transform& holder, std::string name, Vec3 size, Color color,
              Vec3 rightLampInCar) {
    const Vec3 origin = &holder == &car ? Vec3::zero() : holder.localPosition();
    for (float side : {-1.0f, 1.0f}) {
        Vec3 at{rightLampInCar.x * side, rightLampInCar.y, rightLampInCar.z};
        modelPart(holder, name, meshes::box(size), color, at - origin);
    }
}

void buildLamps(game::CarMovement& car, const CarShape& s) {
    const float outer = s.width * 0.5f - 0.22f;
    game::CarLights& lights = car.lights;
    if (lights.frontLight.lightOn)
        lampPair(car.transform(), lights.frontLight.lightOn->transform(), "HeadLamp",
                 {0.34f, 0.10f, kLampDepth}, kHeadLamp,
                 {outer, s.bottom + s.height * 0.38f, s.front() + kLampDepth * 0.5f});
    const float tailY = s.bottom + s.height * 0.45f;
    // The dim tail lamps are part of the body; the brake lamps cover them, brighter, while braking.
    lampPair(car.transform(), car.transform(), "TailLamp", {0.36f, 0.12f, kLampDepth}, kTailLamp,
             {outer, tailY, s.rear() - kLampDepth * 0.5f});
    if (lights.breakeLight.lightOn)
        lampPair(car.transform(), lights.breakeLight.lightOn->transform(), "BrakeLamp",
                 {0.38f, 0.14f, kLampDepth}, kBrakeLamp, {outer, tailY, s.rear() - kLampDepth * 1.5f});
    if (lights.reverseLight.lightOn)
        lampPair(car.transform(), lights.reverseLight.lightOn->transform(), "ReverseLamp",
                 {0.14f, 0.10f, kLampDepth}, kReverseLamp,
                 {outer - 0.3f, tailY, s.rear() - kLampDepth * 0.5f});
}

}  // namespace

CarShape CarShape::of(const game::CarContent& content) {
    const game::WheelContent& wheel = content.wheel;
    const float target = wheel.spring.targetPosition;
    CarShape s;
    // The suspension carries the weight at its target position, so the wheels rest that far down.
    s.restingWheelY = content.wheelPositions[0].y - wheel.suspensionDistance * (1.0f - target);
    s.groundY = s.restingWheelY - wheel.radius;
    s.bottom = s.groundY + wheel.suspensionDistance * target;
    s.height = content.bodySize.y;
    s.width = content.bodySize.x * 0.9f;
    s.length = content.bodySize.z;
    s.centreZ = content.bodyCenter.z;
    s.tyreWidth = wheel.radius * 0.7f;
    return s;
}

PaintedParts buildCarModel(game::CarMovement& car, const game::CarContent& content, Color paint,
                           WheelRims rims) {
    const CarShape shape = CarShape::of(content);
    PaintedParts parts;
    buildBody(parts, car.transform(), shape, paint);
    buildCabin(parts, car.transform(), shape, paint);
    buildWheels(car, shape, content.wheel.radius, rims);
    buildLamps(car, shape);
    return parts;
}

engine::MeshRenderer& modelPart(Transform& parent, std::string name, MeshPtr mesh, Color color,
                                Vec3 localPosition, Vec3 localEuler) {
    engine::GameObject& object = engine::GameObject::create(std::move(name));
    object.transform().setParent(&parent, false);
    object.transform().setLocalPosition(localPosition);
    object.transform().setLocalEulerAngles(localEuler);
    return object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
}

}  // namespace scenes
