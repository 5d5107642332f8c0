#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Object.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Ref<Rigidbody> rigidbody;  // none for a static collider
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
};

}  // namespace engine
