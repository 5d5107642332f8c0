#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/scene/Object.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider towards this one
    float separation = 0.0f;
};

// What a component hears in onCollisionEnter: the other side of a contact that is new this step.
struct Collision {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;  // none when the other side is static
    std::string tag;
    // This object's velocity relative to the other's, just before the step that made the contact.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
