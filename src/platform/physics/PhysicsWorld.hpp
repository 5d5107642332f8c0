#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;
namespace detail {
struct WorldState;
}

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// A ray "without length limit" still needs an end for the broadphase.
inline constexpr float kUnlimitedRayDistance = 100000.0f;

// The rigid-body world of one engine, on Bullet. It advances once per fixed step (after fixedUpdate):
// transforms moved by game code teleport their bodies, wheels apply their forces, Bullet steps, poses
// go back to the transforms and new contacts are reported through onCollisionEnter.
class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // Whether objects on two layers (0..31) collide; every pair does at first.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layerCollision(int layerA, int layerB) const;
    // The layers that a layer collides with, as a mask.
    std::uint32_t collisionMask(int layer) const;

    // Nearest collider along the ray whose object's layer is in the mask. Colliders that contain the
    // origin are not hit.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimitedRayDistance,
                                      std::uint32_t layerMask = kAllLayers);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimitedRayDistance,
                                       std::uint32_t layerMask = kAllLayers);

    // One fixed step; the engine calls it.
    void step(float seconds);
    std::uint64_t stepCount() const;

    // Component side.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    // A collider's shape or owner may have changed; it is rebuilt before the world is next used.
    void markDirty(Collider& collider);
    // Applies pending collider and body changes; done before every step and query.
    void sync();
    detail::WorldState& state() { return *state_; }

  private:
    void detach(Collider& collider);
    void relink(Collider& collider);
    void reportContacts();

    std::unique_ptr<detail::WorldState> state_;
};

// The running engine's world, made and hooked into its fixed step on first use.
PhysicsWorld& physics();

}  // namespace engine
