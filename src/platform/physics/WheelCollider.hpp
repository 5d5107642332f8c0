#pragma once

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/Tyre.hpp"
#include "platform/physics/WheelSettings.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;
namespace detail {
struct BodyState;
struct NearRays;
struct TyreContact;
struct WorldState;
}  // namespace detail

struct WheelHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;
    Vec3 sidewaysDir;
    float force = 0.0f;  // suspension load, newtons
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
};

// A wheel with its own suspension and tyre, on an object below the car's Rigidbody. Every fixed step
// it casts a ray down the suspension from the mount point (the object's position plus `center`); the
// spring and damper make the load, which drives the slip-based tyre forces; all act on the body at the
// contact. Torques are newton metres, distances metres, the steer angle degrees about the local up.
class WheelCollider : public Component {
  public:
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    void onEnable() override;
    void onDisable() override;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float mass() const { return mass_; }
    void setMass(float mass);
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance);
    JointSpring suspensionSpring() const { return spring_; }
    void setSuspensionSpring(JointSpring spring);
    // Where the tyre's grip acts on the body, measured up the suspension from the bottom of the wheel at
    // rest. Raised towards the centre of mass it stands for the suspension's roll centre: the grip then
    // leans the body less than at the contact patch.
    float forceAppPointDistance() const { return forceAppPointDistance_; }
    void setForceAppPointDistance(float distance) { forceAppPointDistance_ = distance; }
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }
    // With the anti-lock the brake eases off before the wheel would lock, as a car's ABS does: the tyre
    // brakes at its peak grip and still steers.
    bool antiLock() const { return antiLock_; }
    void setAntiLock(bool on) { antiLock_ = on; }
    float wheelDampingRate() const { return dampingRate_; }
    void setWheelDampingRate(float rate);

    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque);
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque);
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees);

    WheelFrictionCurve forwardFriction() const { return forward_; }
    void setForwardFriction(WheelFrictionCurve curve);
    WheelFrictionCurve sidewaysFriction() const { return sideways_; }
    void setSidewaysFriction(WheelFrictionCurve curve);

    bool isGrounded() const { return grounded_; }
    // Fills the hit and returns true while the wheel touches the ground.
    bool GetGroundHit(WheelHit& hit) const;
    // Centre and rotation of the visual wheel: steered, spun and moved along the suspension.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    float rpm() const;
    // The part of the body's weight that rests on this wheel.
    float sprungMass() const { return sprungMass_; }
    Rigidbody* attachedRigidbody() const { return body_; }

    // World side, before the world steps: the wheels of each body in turn meet the ground, then the tyres
    // of all the grounded wheels are worked out together and their forces applied.
    static void simulate(PhysicsWorld& world, Rigidbody& body, float seconds);
    static void driveTyres(PhysicsWorld& world, float seconds);

  private:
    friend class PhysicsWorld;

    struct Mount {
        Vec3 point;
        Vec3 down;
        Quat rotation;  // steered
    };
    Mount mount() const;
    // How far down the suspension the ray looks: the whole travel and the wheel.
    float reach() const { return suspensionDistance_ + radius_; }
    // A solid disc.
    float inertia() const { return 0.5f * mass_ * radius_ * radius_; }
    void castSuspension(PhysicsWorld& world, const detail::BodyState& body, const detail::NearRays& near);
    // A grounded wheel: its suspension's load, its ground frame and its tyre's input for the step.
    void meetGround(detail::BodyState& body, int groundedWheels, float seconds, detail::TyreContact& contact,
                    detail::TyreInput& in);
    void applyTyre(detail::BodyState& body, const detail::TyreContact& contact, const detail::TyreOutput& out,
                   float seconds);
    void advanceSpin(float seconds);
    Vec3 forceAppPoint() const;
    void changeInput(float& input, float value);
    void reshapeTyre();
    float usable(float value, float current, float lowest, const char* field) const;

    float radius_ = 0.5f;
    float mass_ = 20.0f;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    float forceAppPointDistance_ = 0.0f;
    Vec3 center_;
    float dampingRate_ = 0.25f;
    bool antiLock_ = false;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    Quat steer_;  // steerAngle_ about the local up
    WheelFrictionCurve forward_ = WheelFrictionCurve::forwardDefault();
    WheelFrictionCurve sideways_ = WheelFrictionCurve::sidewaysDefault();
    detail::TyreShape tyre_{forward_, sideways_, radius_, inertia()};

    // Simulation state.
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    Mount mount_;
    bool grounded_ = false;
    WheelHit hit_;
    float travel_ = 0.0f;       // from the mount down to the wheel centre
    float bottomedOut_ = 0.0f;  // how far the ground reaches past the end of the travel
    float spin_ = 0.0f;         // rad/s, positive rolling forward
    float spinAngle_ = 0.0f;    // degrees
    float sprungMass_ = 0.0f;
    const void* groundObject_ = nullptr;  // Bullet object under the wheel
    bool inputChanged_ = false;
};

}  // namespace engine
