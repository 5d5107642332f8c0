#pragma once

#include "platform/render/Mesh.hpp"
#include "traffic/TrafficContent.hpp"

namespace scenes {

// The drawn parts of one traffic style, in the car's space (wheel mounts at y 0, the ground at
// `groundY`). Each is one merged mesh shared by every car of the style, so that a hundred cars draw
// in a few instanced batches: the painted body, the dark glass and trim, and the two pairs of lamps.
struct TrafficCarModel {
    engine::MeshPtr body;
    engine::MeshPtr trim;
    engine::MeshPtr headLamps;
    engine::MeshPtr tailLamps;
    // The underside of the body; the car's collider reaches from here to the roof.
    float bottom = 0.0f;

    static TrafficCarModel of(const game::TrafficStyle& style, float groundY);
};

// A traffic car's wheel: tyre and rim, turning about x; one pair serves every car.
struct TrafficWheelModel {
    engine::MeshPtr tyre;
    engine::MeshPtr rim;

    static TrafficWheelModel of(float radius);
};

}  // namespace scenes
