#include "scenes/GarageShowroom.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "hud/AutoRotate.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Sky.hpp"
#include "scenes/GarageReflection.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace meshes = engine::meshes;

// The turntable's top, where the wheels stand and the car meets its reflection.
constexpr float kTableTop = 0.02f;
constexpr float kTableRadius = 3.6f;
constexpr float kHallRadius = 14.0f;
constexpr float kHallHeight = 10.0f;
constexpr int kRoundSegments = 64;

constexpr Color kHall{0.2f, 0.21f, 0.24f, 1.0f};
// Black glass: mostly itself, a little of the car beneath it.
constexpr Color kTableGloss{0.05f, 0.055f, 0.065f, 0.72f};
constexpr Color kTableRim{0.42f, 0.44f, 0.48f, 1.0f};
constexpr Color kStand{0.12f, 0.12f, 0.13f, 1.0f};

// A lamp's face: its own light, brighter than white.
constexpr Color kLamp{1.8f, 1.76f, 1.7f, 1.0f};

GameObject& drawn(std::string name, engine::MeshPtr mesh, Color color, Vec3 position,
                  engine::Material material = engine::Material::Matte) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setPosition(position);
    auto& renderer = object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    renderer.castShadows = false;
    renderer.material = material;
    return object;
}

// The floor from the turntable's rim out, the cove and the wall, in one piece.
std::vector<Vec2> hallProfile() {
    constexpr float kCove = 3.0f;
    constexpr float kFloorEnd = kHallRadius - kCove;
    std::vector<Vec2> profile{{kTableRadius + 0.12f, 0.0f}, {kFloorEnd, 0.0f}};
    for (int step = 1; step <= 6; ++step) {
        const float angle = static_cast<float>(step) / 6.0f * engine::kPi * 0.5f;
        profile.push_back({kFloorEnd + kCove * std::sin(angle), kCove * (1.0f - std::cos(angle))});
    }
    profile.push_back({kHallRadius, kHallHeight});
    return profile;
}

// The floor the cars settle on: only felt, the hall's mesh is what shows.
void buildFloor() {
    constexpr float kThickness = 0.2f;
    GameObject& floor = GameObject::create("Floor");
    floor.transform().setPosition({0, -kThickness * 0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({60.0f, kThickness, 60.0f});
}

void buildHall() {
    drawn("Hall", revolve(hallProfile(), kRoundSegments), kHall, {});
    // A band of light running round the wall, high up.
    drawn("WallLight", revolve({{kHallRadius - 0.05f, 3.3f}, {kHallRadius - 0.05f, 3.45f}}, kRoundSegments),
          kLamp, {}, engine::Material::Glow);
}

// Light strips on stands around the turntable, the kind a photo studio puts round a car: two in front,
// two behind, each well off the line the camera first looks along, so none stands behind the car.
void buildStudioLights(float cameraHeading) {
    constexpr float kDistance = 9.0f;
    const engine::MeshPtr strip = meshes::box({0.5f, 1.8f, 0.08f});
    const engine::MeshPtr pole = meshes::box({0.06f, 0.9f, 0.06f});
    int index = 0;
    for (float off : {-60.0f, 60.0f, 120.0f, -120.0f}) {
        const float heading = cameraHeading + off;
        const Vec3 at{std::sin(heading * engine::kDeg2Rad) * kDistance, 0.0f,
                      std::cos(heading * engine::kDeg2Rad) * kDistance};
        const std::string name = "StudioLight" + std::to_string(index++);
        // Turned to face the turntable.
        drawn(name, strip, kLamp, at + Vec3{0, 1.8f, 0}, engine::Material::Glow)
            .transform()
            .setEulerAngles({0.0f, heading, 0.0f});
        drawn(name + "Stand", pole, kStand, at + Vec3{0, 0.45f, 0});
    }
}

// The key light from above the front left; the hall's own light comes in as the ambient.
void buildSun() {
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({50.0f, 150.0f, 0.0f});
    auto& light = sun.addComponent<engine::Light>();
    light.ambient = {0.42f, 0.43f, 0.48f, 1.0f};
    light.shadowStrength = 0.5f;
    auto& studio = sun.addComponent<engine::Sky>();
    studio.kind = engine::SkyKind::Studio;
    studio.fogDistance = 0.0f;
}

// The stand every car stands on, turning slowly; the cars waiting above it turn with it.
engine::Transform& buildTurntable(std::function<GameObject*()> shownCar) {
    GameObject& table = GameObject::create("Turntable");
    table.addComponent<game::AutoRotate>();
    // The rim is round, so it need not turn; the glass top shows the turning car.
    drawn("TurntableTop", meshes::disc(kTableRadius, kRoundSegments), kTableGloss, {0, kTableTop, 0},
          engine::Material::Glass);
    drawn("TurntableRim",
          revolve({{kTableRadius, kTableTop + 0.03f},
                   {kTableRadius + 0.12f, kTableTop + 0.03f},
                   {kTableRadius + 0.12f, 0.0f}},
                  kRoundSegments),
          kTableRim, {}, engine::Material::Chrome);
    auto& reflection = GameObject::create("Reflection").addComponent<GarageReflection>();
    reflection.floorHeight = kTableTop;
    reflection.brightness = 0.75f;
    reflection.source = std::move(shownCar);
    return table.transform();
}

}  // namespace

engine::MeshPtr revolve(const std::vector<Vec2>& profile, int segments) {
    const std::size_t rows = profile.size();
    if (rows < 2 || segments < 3) return std::make_shared<const engine::Mesh>();
    // Each profile point's normal: the average of its segments' left-hand sides.
    std::vector<Vec2> normals(rows);
    for (std::size_t i = 0; i + 1 < rows; ++i) {
        const Vec2 along = profile[i + 1] - profile[i];
        const float length = along.magnitude();
        if (length <= 0.0f) continue;
        const Vec2 left{-along.y / length, along.x / length};
        normals[i] = normals[i] + left;
        normals[i + 1] = normals[i + 1] + left;
    }
    std::vector<Vec3> positions;
    std::vector<Vec3> vertexNormals;
    const std::size_t columns = static_cast<std::size_t>(segments) + 1;
    for (std::size_t column = 0; column < columns; ++column) {
        const float angle = static_cast<float>(column) / static_cast<float>(segments) * 2.0f * engine::kPi;
        const float s = std::sin(angle), c = std::cos(angle);
        for (std::size_t row = 0; row < rows; ++row) {
            positions.push_back({profile[row].x * s, profile[row].y, profile[row].x * c});
            const Vec2 n = normals[row] / std::max(normals[row].magnitude(), 1e-6f);
            vertexNormals.push_back({n.x * s, n.y, n.x * c});
        }
    }
    std::vector<std::uint32_t> indices;
    const auto at = [rows](std::size_t column, std::size_t row) {
        return static_cast<std::uint32_t>(column * rows + row);
    };
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Wound so that it faces the way its normals do.
        const Vec3 face = engine::cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (engine::dot(face, vertexNormals[a] + vertexNormals[b] + vertexNormals[c]) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    };
    for (std::size_t column = 0; column + 1 < columns; ++column)
        for (std::size_t row = 0; row + 1 < rows; ++row) {
            triangle(at(column, row), at(column + 1, row), at(column + 1, row + 1));
            triangle(at(column, row), at(column + 1, row + 1), at(column, row + 1));
        }
    return std::make_shared<const engine::Mesh>(std::move(positions), std::move(vertexNormals),
                                                std::move(indices));
}

engine::Transform& buildShowroom(float cameraHeading, std::function<GameObject*()> shownCar) {
    buildFloor();
    buildHall();
    buildStudioLights(cameraHeading);
    buildSun();
    return buildTurntable(std::move(shownCar));
}

}  // namespace scenes
