#pragma once

#include "platform/render/Mesh.hpp"
#include "scenes/CarModel.hpp"
#include "traffic/TrafficContent.hpp"
#include "vehicle/CarContent.hpp"

namespace scenes {

// The drawn parts of one traffic style, in the car's space (wheel mounts at y 0, the ground under the
// resting wheels). The body is lofted like the player's cars, from the body style of the traffic style's
// id, at the style's width and length. Each part is one merged mesh shared by every car of the style,
// so that a hundred cars draw in a few instanced batches: the painted body, the glass, the dark trim
// (bumpers, a pickup's bed) and the two pairs of lamps.
struct TrafficCarModel {
    engine::MeshPtr body;
    engine::MeshPtr glass;
    engine::MeshPtr trim;
    engine::MeshPtr headLamps;
    engine::MeshPtr tailLamps;
    // The underside of the body; the car's collider reaches from here to the roof.
    float bottom = 0.0f;

    // `chassis` is the car the physics builds for the style (its wheels at the style's wheelbase).
    static TrafficCarModel of(const game::TrafficStyle& style, const game::CarContent& chassis);
};

// The body style of the traffic style's id at the style's width and length, centred between the axles
// of `chassis`.
CarShape trafficCarShape(const game::TrafficStyle& style, const game::CarContent& chassis);

// A traffic car's wheel: tyre and rim, turning about x; one pair serves every car.
struct TrafficWheelModel {
    engine::MeshPtr tyre;
    engine::MeshPtr rim;

    static TrafficWheelModel of(float radius);
};

}  // namespace scenes
