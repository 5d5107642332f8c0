#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

inline constexpr engine::Color kCarPaint{0.80f, 0.10f, 0.08f, 1.0f};

// Where the drawn body sits in the car's space, worked out from the content: the wheels hang at their
// resting travel, and the body clears the ground by the suspension's ride height.
struct CarShape {
    float restingWheelY = 0.0f;  // wheel centres at rest
    float groundY = 0.0f;        // the ground under the resting wheels
    float bottom = 0.0f;         // the body's underside
    float height = 0.0f;         // the lower body, roof excluded
    float width = 0.0f;
    float length = 0.0f;
    float centreZ = 0.0f;
    float tyreWidth = 0.0f;

    static CarShape of(const game::CarContent& content);
    float top() const { return bottom + height; }
    float front() const { return centreZ + length * 0.5f; }
    float rear() const { return centreZ - length * 0.5f; }
    // The cabin, the windscreen sloping down in front of it and the rear window behind it.
    float cabinZ() const { return centreZ - length * 0.06f; }
    float cabinLength() const { return length * 0.34f; }
    float windscreenLength() const { return length * 0.1f; }
    float windscreenFoot() const { return cabinZ() + cabinLength() * 0.5f + windscreenLength(); }
    float cabinWidth() const { return width * 0.82f; }
    float cabinHeight() const { return height * 0.7f; }
    // The top of the roof panel over the cabin.
    float roofTop() const { return top() + cabinHeight() + 0.05f; }
    // The tail and the boot lid sloping down to it take this much of the length at the rear.
    float bootLength() const { return length * 0.15f; }
};

// The renderers that take the paint colour (what the car's properties paint as its body).
using PaintedParts = std::vector<engine::Ref<engine::MeshRenderer>>;

// Stock: every wheel gets the plain rim. Tyres: tyres only, for cars whose rim items bring the rims.
enum class WheelRims { Stock, Tyres };

// Gives a car made by assembleCar its low-poly look: body, cabin with dark windows, wheels on the
// wheel models (which the car's wheel set poses from the physics every frame) and lamps on the lit
// models the car switches. Hands back the painted parts.
PaintedParts buildCarModel(game::CarMovement& car, const game::CarContent& content,
                           engine::Color paint = kCarPaint, WheelRims rims = WheelRims::Stock);

// One drawn part of a model: a child object of `parent` with a mesh renderer.
engine::MeshRenderer& modelPart(engine::Transform& parent, std::string name, engine::MeshPtr mesh,
                                engine::Color color, engine::Vec3 localPosition,
                                engine::Vec3 localEuler = engine::Vec3::zero());

}  // namespace scenes
