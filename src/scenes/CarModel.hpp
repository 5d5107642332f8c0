#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "scenes/CarBodyStyle.hpp"
#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace scenes {

inline constexpr engine::Color kCarPaint{0.80f, 0.10f, 0.08f, 1.0f};

// Where the drawn body sits in the car's space, worked out from the content: the wheels hang at their
// resting travel, and the body's style (its silhouette, plan and section) stands on the ground under
// them. The profile functions take places along the car in its space (z).
struct CarShape {
    float restingWheelY = 0.0f;  // wheel centres at rest
    float groundY = 0.0f;        // the ground under the resting wheels
    float bottom = 0.0f;         // the sills
    float width = 0.0f;
    float length = 0.0f;
    float centreZ = 0.0f;
    float tyreWidth = 0.0f;
    // The wheel arches: over each axle a circle round the highest the wheel centre sits (the air
    // suspension at its lowest), wide enough for the largest rim.
    float archCentreY = 0.0f;
    float archRadius = 0.0f;
    float axleZ[2] = {0.0f, 0.0f};
    BodyStyle style;

    static CarShape of(const game::CarContent& content);
    float front() const { return centreZ + length * 0.5f; }
    float rear() const { return centreZ - length * 0.5f; }
    float along(float share) const { return rear() + length * share; }
    float above(float height) const { return groundY + height; }

    // The lower body's top line, its underside (raised over the arches) and half its width.
    float beltY(float z) const;
    float underY(float z) const;
    float halfWidth(float z) const;
    // How much the section shrinks towards the nose and tail, 1 away from them.
    float endScale(float z) const;
    // The glass house's top line, from the rear window's foot to the windscreen's foot.
    float glassTopY(float z) const;

    // The top of whatever is there: body, glass or roof panel.
    float surfaceY(float z) const;
    // The bonnet's top at the windscreen's foot.
    float top() const { return beltY(windscreenFoot()); }
    // The flat of the roof, its length and width, and the top of the roof panel.
    float cabinZ() const { return along((style.roofFront + style.roofRear) * 0.5f); }
    float cabinLength() const { return length * (style.roofFront - style.roofRear); }
    float windscreenFoot() const { return along(style.windscreenFoot); }
    float cabinWidth() const { return width * style.roofWidth; }
    float roofTop() const { return above(style.roofHeight) + kRoofPanel; }
    // The boot lid, from the tail to the rear window's foot.
    float bootLength() const { return length * style.rearGlassFoot; }
    // Where the driver's eyes are, and the steering wheel in front of them.
    engine::Vec3 eye() const;
    engine::Vec3 steeringWheel() const;
    // The right-hand lamp of the pair at an end of the body (z the nose or the tail).
    engine::Vec3 lampAt(float z) const;

    static constexpr float kRoofPanel = 0.03f;
    // The roof panel reaches this share of the length past the roof's flat, over the glass.
    static constexpr float kRoofOverhang = 0.03f;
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
