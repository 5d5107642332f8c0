#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

// Base of the colliders. A collider belongs to the nearest enabled Rigidbody on its object or above
// it; without one it is static. Shapes are read when the collider is enabled or changed (the object's
// scale included); the pose is followed every step.
class Collider : public Component {
  public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    void onEnable() override;
    void onDisable() override;

    Rigidbody* attachedRigidbody() const { return owner_; }

    // World side: adds this collider's shapes, in its object's space, to the state.
    virtual void buildShapes(detail::ColliderState& state, Vec3 scale) const = 0;
    // Meshes and planes only ever stand still.
    virtual bool canMove() const { return true; }
    detail::ColliderState& state() { return *state_; }

  protected:
    // Setters call this so the shapes are rebuilt before the world is next used.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* owner_ = nullptr;
    std::unique_ptr<detail::ColliderState> state_;
};

}  // namespace engine
