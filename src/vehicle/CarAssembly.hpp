#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/GameObject.hpp"
#include "vehicle/CarContent.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// Builds a car from its content: a body with a Rigidbody and a box collider, four physics wheels each
// with its visual wheel as first child, lights, engine sounds, interior dials and the CarMovement. The
// car is left inactive, so that its set-up can still be changed before it wakes: activate it to drive.
CarMovement& assembleCar(const CarContent& content, engine::Vec3 position, float heading,
                         GameMode mode = GameMode::GamePlay);

// The four physics wheels of the content under `body` (front left, front right, rear left, rear right),
// each with an empty wheel model as its first child, bound into `wheels` with the content's drive.
void assembleWheels(Wheels& wheels, engine::Transform& body, const CarContent& content);

// The stock car's figures, for cars without fitted upgrades: top speed of its own gearbox and the
// brake force of its content.
void useStockFigures(CarMovement& car, float brakeForce);

}  // namespace game
