#pragma once

#include <memory>

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
struct WorldState;
}  // namespace detail

enum class ForceMode {
    Force,           // newtons, over the step
    Acceleration,    // metres per second squared, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

struct BodyPose {
    Vec3 position;
    Quat rotation;
};

// A simulated body. It moves its object: after each step the object's transform gets the body's pose,
// and a transform that game code moved meanwhile teleports the body there (velocities kept). The
// colliders on the object and below it (down to another Rigidbody) make its shape.
class Rigidbody : public Component {
  public:
    Rigidbody();
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    void onEnable() override;
    void onDisable() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    // Unity-style damping: each second the velocity loses about this fraction.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // A kinematic body follows its transform and pushes others, but nothing moves it.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);

    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);
    // In the object's local space; until set, the centre of the colliders' volume.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    // The object's pose as the body holds it.
    Vec3 position() const;
    Quat rotation() const;
    // Kinematic bodies get there during the next step with the matching velocity; dynamic ones are
    // placed there at its start.
    void movePosition(Vec3 position);
    void moveRotation(Quat rotation);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    // Between the last two steps: alpha 0 is the previous step's pose, 1 the latest.
    BodyPose interpolatedPose(float alpha) const;
    // At the engine's current place between two steps.
    BodyPose interpolatedPose() const;

    // World side.
    detail::BodyState* state() const { return state_.get(); }
    void rebuild(detail::WorldState& world);
    void addToWorld(detail::WorldState& world);
    void removeFromWorld(detail::WorldState& world);

  private:
    friend class PhysicsWorld;

    void applyDamping();
    void rebuildSoon();
    void applyMassProperties();
    Vec3 automaticCenterOfMass() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_;
    Vec3 velocity_;  // kept while the body is out of the world
    Vec3 angularVelocity_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
