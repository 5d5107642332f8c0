#include "scenes/CarModel.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Constants.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/CarBodyMesh.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Material;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kGlass{0.07f, 0.09f, 0.12f, 1.0f};
constexpr Color kTyre{0.06f, 0.06f, 0.07f, 1.0f};
constexpr Color kRim{0.78f, 0.79f, 0.82f, 1.0f};
constexpr Color kSpoke{0.30f, 0.30f, 0.33f, 1.0f};
// Lamps glow whatever the light; colours above 1 burn towards white.
constexpr Color kHeadLamp{2.8f, 2.8f, 2.4f, 1.0f};
constexpr Color kTailLamp{1.5f, 0.08f, 0.06f, 1.0f};
constexpr Color kBrakeLamp{3.2f, 0.15f, 0.10f, 1.0f};
constexpr Color kReverseLamp{2.8f, 2.8f, 2.8f, 1.0f};

constexpr Color kTrim{0.05f, 0.05f, 0.055f, 1.0f};
constexpr Color kCockpit{0.12f, 0.11f, 0.10f, 1.0f};

constexpr float kLampDepth = 0.04f;
// The arches leave room for rims this much larger than the stock wheel, and this gap more.
constexpr float kLargestRim = 1.08f;
constexpr float kArchClearance = 0.025f;
// The wing's skin over an arch.
constexpr float kArchSkin = 0.05f;

void painted(PaintedParts& parts, Transform& parent, std::string name, MeshPtr mesh, Color paint,
             Vec3 localPosition, Vec3 localEuler = Vec3::zero()) {
    engine::MeshRenderer& part =
        modelPart(parent, std::move(name), std::move(mesh), paint, localPosition, localEuler);
    part.material = Material::Paint;
    parts.emplace_back(part);
}

void buildBody(PaintedParts& parts, game::CarMovement& car, const CarShape& s, Color paint) {
    Transform& body = car.transform();
    const BodyMeshes meshes = buildBodyMeshes(s);
    painted(parts, body, "Body", meshes.paint, paint, Vec3::zero());
    modelPart(body, "Glass", meshes.glass, kGlass, Vec3::zero()).material = Material::Glass;
    modelPart(body, "Bumpers", meshes.trim, kTrim, Vec3::zero());
    modelPart(body, "Cockpit", meshes.cockpit, kCockpit, Vec3::zero());
    // The car turns this one as the driver steers; it faces the driver, its axis along the car.
    if (Transform* wheel = car.carConfig.steeringWheelTrans.get()) {
        wheel->setLocalPosition(s.steeringWheel());
        modelPart(*wheel, "SteeringWheelRim", meshes.steeringWheel, kTrim, Vec3::zero());
        modelPart(*wheel, "SteeringWheelSpoke", engine::meshes::box({0.32f, 0.03f, 0.02f}), kTrim,
                  Vec3::zero());
    }
}

// Tyre and rim turn about the model's x axis, as the physics spins it; the spokes show the turning.
void buildWheel(Transform& model, const CarShape& s, float radius, WheelRims rims) {
    const Vec3 across{0, 0, 90};
    modelPart(model, "Tyre", meshes::cylinder(radius, s.tyreWidth), kTyre, Vec3::zero(), across).material =
        Material::Rubber;
    if (rims == WheelRims::Tyres) return;
    modelPart(model, "Rim", meshes::cylinder(radius * 0.62f, s.tyreWidth + 0.02f), kRim, Vec3::zero(), across)
        .material = Material::Chrome;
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
        modelPart(holder, name, meshes::box(size), color, at - origin).material = Material::Glow;
    }
}

void buildLamps(game::CarMovement& car, const CarShape& s) {
    game::CarLights& lights = car.lights;
    const auto lampAt = [&](float z, float inset) { return s.lampAt(z) + Vec3{0.0f, 0.0f, inset}; };
    if (lights.frontLight.lightOn)
        lampPair(car.transform(), lights.frontLight.lightOn->transform(), "HeadLamp",
                 {0.30f, 0.09f, kLampDepth}, kHeadLamp, lampAt(s.front(), kLampDepth * 0.5f));
    const Vec3 tail = lampAt(s.rear(), -kLampDepth * 0.5f);
    // The dim tail lamps are part of the body; the brake lamps cover them, brighter, while braking.
    lampPair(car.transform(), car.transform(), "TailLamp", {0.36f, 0.10f, kLampDepth}, kTailLamp, tail);
    if (lights.breakeLight.lightOn)
        lampPair(car.transform(), lights.breakeLight.lightOn->transform(), "BrakeLamp",
                 {0.38f, 0.12f, kLampDepth}, kBrakeLamp, tail - Vec3{0, 0, kLampDepth});
    if (lights.reverseLight.lightOn)
        lampPair(car.transform(), lights.reverseLight.lightOn->transform(), "ReverseLamp",
                 {0.12f, 0.09f, kLampDepth}, kReverseLamp, tail - Vec3{0.26f, 0, 0});
}

// The larger of two, rounded over a band `k` wide where they meet; never below either.
float smoothMax(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return a + (b - a) * h + k * h * (1.0f - h) * 0.5f;
}

// Eases from 0 at `from` to 1 at `to`, flat at both ends.
float ease(float from, float to, float at) {
    const float t = std::clamp((at - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

CarShape CarShape::of(const game::CarContent& content) {
    const game::WheelContent& wheel = content.wheel;
    const float target = wheel.spring.targetPosition;
    CarShape s;
    s.style = bodyStyleOf(content.id);
    // The suspension carries the weight at its target position, so the wheels rest that far down.
    s.restingWheelY = content.wheelPositions[0].y - wheel.suspensionDistance * (1.0f - target);
    s.groundY = s.restingWheelY - wheel.radius;
    s.bottom = s.above(s.style.sill);
    s.width = content.bodySize.x * s.style.widthScale;
    s.length = content.bodySize.z;
    s.centreZ = content.bodyCenter.z;
    s.tyreWidth = wheel.radius * 0.7f;
    const float lowest = std::min(game::Constants::SUSPENSION_HEIGHT::MIN, wheel.suspensionDistance);
    s.archCentreY = content.wheelPositions[0].y - lowest * (1.0f - target);
    s.archRadius = wheel.radius * kLargestRim + kArchClearance;
    s.axleZ[0] = content.wheelPositions[0].z;
    s.axleZ[1] = content.wheelPositions[2].z;
    return s;
}

float CarShape::beltY(float z) const {
    const float u = (z - rear()) / length;
    const BodyStyle& b = style;
    float y = b.tailHeight + (b.deckHeight - b.tailHeight) * ease(0.0f, b.rearGlassFoot, u);
    y += (b.cowlHeight - b.deckHeight) * ease(b.rearGlassFoot, b.windscreenFoot, u);
    // The bonnet stays up over the front wheels and falls towards the nose.
    const float fall = ease(b.windscreenFoot, 1.0f, u);
    y += (b.noseHeight - b.cowlHeight) * fall * fall;
    // Over the arches the wings swell where they must to keep a skin above the wheel.
    return smoothMax(above(y), underY(z) + kArchSkin, 0.08f);
}

float CarShape::underY(float z) const {
    float y = bottom;
    for (float axle : axleZ) {
        const float off = std::abs(z - axle);
        if (off < archRadius) y = std::max(y, archCentreY + std::sqrt(archRadius * archRadius - off * off));
    }
    return y;
}

float CarShape::halfWidth(float z) const {
    const float u = (z - rear()) / length;
    const float share = 1.0f - (1.0f - style.tailWidth) * (1.0f - ease(0.0f, 0.35f, u)) -
                        (1.0f - style.noseWidth) * ease(0.6f, 1.0f, u);
    return width * 0.5f * share;
}

float CarShape::endScale(float z) const {
    const float round = std::min(0.35f, length * 0.08f);
    const float fromEnd = std::min(z - rear(), front() - z);
    const float t = std::clamp(1.0f - fromEnd / round, 0.0f, 1.0f);
    return 0.55f + 0.45f * std::sqrt(1.0f - t * t);
}

float CarShape::glassTopY(float z) const {
    const float u = (z - rear()) / length;
    const BodyStyle& b = style;
    const float belt = beltY(z);
    if (u <= b.rearGlassFoot || u >= b.windscreenFoot) return belt;
    const float roof = above(b.roofHeight);
    // The rear window and windscreen curve out towards the roof, like glass does.
    const auto rise = [](float t) { return std::sin(t * std::numbers::pi_v<float> * 0.5f); };
    if (u < b.roofRear)
        return belt + (roof - belt) * rise((u - b.rearGlassFoot) / (b.roofRear - b.rearGlassFoot));
    if (u > b.roofFront)
        return belt + (roof - belt) * rise((b.windscreenFoot - u) / (b.windscreenFoot - b.roofFront));
    return roof;
}

float CarShape::surfaceY(float z) const {
    const bool underRoof = z >= along(style.roofRear) - length * kRoofOverhang &&
                           z <= along(style.roofFront) + length * kRoofOverhang;
    return std::max(beltY(z), glassTopY(z) + (underRoof ? kRoofPanel : 0.0f));
}

Vec3 CarShape::eye() const {
    const float z = along(style.roofFront) - 0.15f;
    return {-width * 0.22f, std::min(beltY(z) + 0.3f, above(style.roofHeight) - 0.12f), z};
}

Vec3 CarShape::steeringWheel() const {
    const Vec3 at = eye();
    return {at.x, beltY(at.z) - 0.02f, at.z + 0.42f};
}

Vec3 CarShape::lampAt(float z) const {
    const float low = underY(z), high = beltY(z);
    return {halfWidth(z) * endScale(z) * 0.62f, low + (high - low) * 0.68f, z};
}

PaintedParts buildCarModel(game::CarMovement& car, const game::CarContent& content, Color paint,
                           WheelRims rims) {
    const CarShape shape = CarShape::of(content);
    PaintedParts parts;
    buildBody(parts, car, shape, paint);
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
