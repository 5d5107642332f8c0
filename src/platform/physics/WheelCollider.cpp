#include "platform/physics/WheelCollider.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsInternals.hpp"
#include "platform/physics/RayCasts.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Tyre.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {
namespace {

// The bump stop's stiffness against the spring's.
constexpr float kBumpStopStiffness = 10.0f;

float finiteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// Shares the body's weight between the wheels so that their loads balance about the centre of mass
// (least-squares split, no wheel below zero); with the car level the suspension then rests exactly at
// its target position.
void shareWeight(const std::vector<Vec3>& arms, float mass, std::vector<float>& shares) {
    const std::size_t n = arms.size();
    shares.assign(n, mass / static_cast<float>(n));
    double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
    for (Vec3 a : arms) {
        sx += a.x, sz += a.z, sxx += a.x * a.x, sxz += a.x * a.z, szz += a.z * a.z;
    }
    const double m[3][3] = {{double(n), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-9) return;  // wheels in a line: equal shares
    // First column of the inverse times the mass gives the three multipliers.
    const double l0 = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det * mass;
    const double l1 = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det * mass;
    const double l2 = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det * mass;
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        shares[i] = static_cast<float>(std::max(0.0, l0 + l1 * arms[i].x + l2 * arms[i].z));
        total += shares[i];
    }
    if (total <= 0) {
        shares.assign(n, mass / static_cast<float>(n));
        return;
    }
    for (float& share : shares)
        share = static_cast<float>(share * mass / total);
}

// Mass the body shows to a push along a direction at a point, given its inverse mass and inertia.
float effectiveMass(const btRigidBody& body, const btVector3& arm, const btVector3& direction) {
    const btVector3 turn = arm.cross(direction);
    const btScalar inverse = body.getInvMass() + turn.dot(body.getInvInertiaTensorWorld() * turn);
    return inverse > 0 ? static_cast<float>(1.0 / inverse) : 1e6f;
}

}  // namespace

WheelCollider::WheelCollider(const WheelCollider& other)
    : Component(other),
      radius_(other.radius_),
      mass_(other.mass_),
      suspensionDistance_(other.suspensionDistance_),
      spring_(other.spring_),
      forceAppPointDistance_(other.forceAppPointDistance_),
      center_(other.center_),
      dampingRate_(other.dampingRate_),
      antiLock_(other.antiLock_),
      motorTorque_(other.motorTorque_),
      brakeTorque_(other.brakeTorque_),
      steerAngle_(other.steerAngle_),
      steer_(other.steer_),
      forward_(other.forward_),
      sideways_(other.sideways_),
      tyre_(other.tyre_) {}

WheelCollider::~WheelCollider() {
    if (world_) world_->remove(*this);
}

void WheelCollider::onEnable() {
    physics().add(*this);
}

void WheelCollider::onDisable() {
    if (world_) world_->remove(*this);
}

// Shape values come from content; a broken one keeps the old value and says so.
float WheelCollider::usable(float value, float current, float lowest, const char* field) const {
    if (std::isfinite(value) && value >= lowest) return value;
    log::warning("wheel '" + gameObject().name() + "': " + field + " " + std::to_string(value) +
                 " is not usable; keeping " + std::to_string(current));
    return current;
}

// A changed shape wakes a parked car, so that it settles on its new wheels at once.
void WheelCollider::setRadius(float radius) {
    changeInput(radius_, usable(radius, radius_, 0.01f, "radius"));
    reshapeTyre();
}
void WheelCollider::setMass(float mass) {
    mass_ = usable(mass, mass_, 0.01f, "mass");
    reshapeTyre();
}
void WheelCollider::setSuspensionDistance(float distance) {
    changeInput(suspensionDistance_, usable(distance, suspensionDistance_, 0.0f, "suspensionDistance"));
}
void WheelCollider::setSuspensionSpring(JointSpring spring) {
    changeInput(spring_.spring, usable(spring.spring, spring_.spring, 0.0f, "suspensionSpring.spring"));
    changeInput(spring_.damper, usable(spring.damper, spring_.damper, 0.0f, "suspensionSpring.damper"));
    changeInput(spring_.targetPosition, clamp01(usable(spring.targetPosition, spring_.targetPosition, 0.0f,
                                                       "suspensionSpring.targetPosition")));
}
void WheelCollider::setWheelDampingRate(float rate) {
    dampingRate_ = usable(rate, dampingRate_, 0.0f, "wheelDampingRate");
}
// The game writes these every frame; only a change wakes a parked car.
void WheelCollider::setMotorTorque(float torque) {
    changeInput(motorTorque_, finiteOr(torque, 0.0f));
}
// A brake only ever holds the wheel back; a negative torque brakes nothing.
void WheelCollider::setBrakeTorque(float torque) {
    changeInput(brakeTorque_, std::max(finiteOr(torque, 0.0f), 0.0f));
}

void WheelCollider::setSteerAngle(float degrees) {
    changeInput(steerAngle_, finiteOr(degrees, 0.0f));
    steer_ = Quat::angleAxis(steerAngle_, Vec3::up());
}

void WheelCollider::setForwardFriction(WheelFrictionCurve curve) {
    if (curve == forward_) return;
    inputChanged_ = true;
    forward_ = curve;
    reshapeTyre();
}

void WheelCollider::setSidewaysFriction(WheelFrictionCurve curve) {
    if (curve == sideways_) return;
    inputChanged_ = true;
    sideways_ = curve;
    reshapeTyre();
}

// The tyre's sums read the curves and the wheel's size from here, worked out once per change.
void WheelCollider::reshapeTyre() {
    tyre_ = detail::TyreShape(forward_, sideways_, radius_, inertia());
}

void WheelCollider::changeInput(float& input, float value) {
    if (input != value) inputChanged_ = true;
    input = value;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    // Where the body is now, with the suspension as the last step left it.
    const Mount m = mount();
    const float travel = world_ && body_ ? travel_ : suspensionDistance_;
    position = m.point + m.down * travel;
    rotation = m.rotation * Quat::angleAxis(spinAngle_, Vec3::right());
}

float WheelCollider::rpm() const {
    return spin_ * 60.0f / (2.0f * kPi);
}

WheelCollider::Mount WheelCollider::mount() const {
    const Transform& t = transform();
    const Quat rotation = t.rotation();
    return {t.transformPoint(center_), rotation * Vec3::down(), rotation * steer_};
}

void WheelCollider::simulate(PhysicsWorld& world, Rigidbody& body, float seconds) {
    detail::BodyState& s = *body.state();
    if (!s.body || s.wheels.empty()) return;
    btRigidBody& rb = *s.body;
    const bool moved = !rb.isStaticOrKinematicObject();
    bool touched = false;
    for (WheelCollider* wheel : s.wheels)
        touched |= std::exchange(wheel->inputChanged_, false) || wheel->motorTorque_ != 0.0f;
    if (moved && !rb.isActive()) {
        if (!touched) return;  // a parked car sleeps until someone drives, brakes or steers it
        rb.activate(true);
    }
    // One walk of the broadphase for the box round all the wheels' rays; each ray then tests the few
    // objects (and mesh triangles) found.
    std::vector<btVector3>& ends = world.state().wheelRayEnds;
    ends.clear();
    for (WheelCollider* wheel : s.wheels) {
        wheel->mount_ = wheel->mount();
        const btVector3 top = detail::toBt(wheel->mount_.point);
        ends.push_back(top);
        ends.push_back(top + detail::toBt(wheel->mount_.down) * wheel->reach());
    }
    detail::NearRays& near = world.state().nearWheels;
    detail::gatherNearRays(world.state().broadphase, ends, &rb, world.state().world.stillGeneration(),
                           s.stillNearWheels, near);
    std::vector<Vec3>& arms = world.state().wheelArms;
    arms.clear();
    int grounded = 0;
    const btQuaternion unturn = rb.getWorldTransform().getRotation().inverse();
    for (WheelCollider* wheel : s.wheels) {
        wheel->castSuspension(world, s, near);
        grounded += wheel->grounded_ ? 1 : 0;
        arms.push_back(detail::fromBt(
            quatRotate(unturn, detail::toBt(wheel->mount_.point) - rb.getCenterOfMassPosition())));
    }
    std::vector<float>& shares = world.state().wheelShares;
    shareWeight(arms, body.mass(), shares);
    std::vector<detail::TyreContact>& contacts = world.state().tyreContacts;
    std::vector<detail::TyreInput>& tyres = world.state().tyreInputs;
    for (std::size_t i = 0; i < s.wheels.size(); ++i) {
        WheelCollider& wheel = *s.wheels[i];
        wheel.sprungMass_ = shares[i];
        if (!moved)
            wheel.spin_ = 0.0f;  // a held car's wheels do not turn
        else if (!wheel.grounded_)
            wheel.advanceSpin(seconds);
        else
            wheel.meetGround(s, grounded, seconds, contacts.emplace_back(), tyres.emplace_back());
    }
}

void WheelCollider::driveTyres(PhysicsWorld& world, float seconds) {
    std::vector<detail::TyreContact>& contacts = world.state().tyreContacts;
    std::vector<detail::TyreInput>& tyres = world.state().tyreInputs;
    std::vector<detail::TyreOutput>& forces = world.state().tyreOutputs;
    forces.resize(tyres.size());
    detail::solveTyres(tyres, forces);
    for (std::size_t i = 0; i < contacts.size(); ++i)
        contacts[i].wheel->applyTyre(*contacts[i].body, contacts[i], forces[i], seconds);
    contacts.clear();
    tyres.clear();
}

void WheelCollider::castSuspension(PhysicsWorld& world, const detail::BodyState& body,
                                   const detail::NearRays& near) {
    detail::RayHit ray;
    grounded_ = detail::castRayAmong(near, detail::toBt(mount_.point), detail::toBt(mount_.down), reach(),
                                     world.collisionMask(body.layer), ray);
    if (!grounded_) {
        travel_ = suspensionDistance_;
        bottomedOut_ = 0.0f;
        hit_ = {};
        groundObject_ = nullptr;
        return;
    }
    travel_ = std::clamp(ray.distance - radius_, 0.0f, suspensionDistance_);
    bottomedOut_ = std::max(radius_ - ray.distance, 0.0f);
    hit_.collider = ray.collider;
    hit_.point = detail::fromBt(ray.point);
    hit_.normal = detail::fromBt(ray.normal);
    groundObject_ = ray.object;
}

void WheelCollider::meetGround(detail::BodyState& body, int groundedWheels, float seconds,
                               detail::TyreContact& contact, detail::TyreInput& in) {
    btRigidBody& rb = *body.body;
    const btVector3 com = rb.getCenterOfMassPosition();
    const btVector3 normal = detail::toBt(hit_.normal);
    const btVector3 up = -detail::toBt(mount_.down);
    contact.wheel = this;
    contact.body = &body;
    contact.normal = normal;
    contact.contact = detail::toBt(hit_.point);
    contact.at = detail::toBt(forceAppPoint());
    contact.ground =
        const_cast<btRigidBody*>(btRigidBody::upcast(static_cast<const btCollisionObject*>(groundObject_)));
    btVector3 velocity = rb.getVelocityInLocalPoint(contact.contact - com);
    if (contact.ground)
        velocity -= contact.ground->getVelocityInLocalPoint(contact.contact -
                                                            contact.ground->getCenterOfMassPosition());
    const btVector3 gravity = rb.getGravity();  // zero for a body without gravity

    // Suspension: the wheel's share of the weight plus spring and damper about the rest point.
    const float compression = suspensionDistance_ - travel_;
    const float rest = spring_.targetPosition * suspensionDistance_;
    const float weight = sprungMass_ * std::max(0.0f, static_cast<float>(-gravity.dot(up)));
    // Past the end of its travel the suspension sits on its bump stop, far stiffer than the spring, so
    // a hard stop or turn does not put the body on the ground.
    const float bump = kBumpStopStiffness * spring_.spring * bottomedOut_;
    // The damper works on how fast the ground closes in on the wheel: the speed along the ground's
    // normal. Along the body's own up a pitched or leaning car at speed would read its forward or
    // sideways speed as the suspension moving.
    contact.load = std::max(0.0f, weight + spring_.spring * (compression - rest) + bump -
                                      spring_.damper * static_cast<float>(velocity.dot(normal)));

    btVector3 forward = quatRotate(detail::toBt(mount_.rotation), btVector3(0, 0, 1));
    forward = (forward - normal * forward.dot(normal));
    if (forward.length2() < 1e-8f)
        forward = normal.cross(quatRotate(detail::toBt(mount_.rotation), btVector3(1, 0, 0)));
    forward.normalize();
    contact.forward = forward;
    contact.sideways = normal.cross(forward);

    const float share = 1.0f / static_cast<float>(std::max(groundedWheels, 1));
    in.shape = &tyre_;
    in.load = contact.load;
    in.forwardSpeed = static_cast<float>(velocity.dot(forward));
    in.sidewaysSpeed = static_cast<float>(velocity.dot(contact.sideways));
    in.forwardGravity = static_cast<float>(gravity.dot(forward));
    in.sidewaysGravity = static_cast<float>(gravity.dot(contact.sideways));
    in.forwardMass = effectiveMass(rb, contact.contact - com, forward) * share;
    in.sidewaysMass = effectiveMass(rb, contact.at - com, contact.sideways) * share;
    in.motorTorque = motorTorque_;
    in.brakeTorque = brakeTorque_;
    in.dampingRate = dampingRate_;
    in.antiLock = antiLock_;
    in.seconds = seconds;
    in.spin = spin_;
}

void WheelCollider::applyTyre(detail::BodyState& body, const detail::TyreContact& contact,
                              const detail::TyreOutput& out, float seconds) {
    btRigidBody& rb = *body.body;
    const btVector3 com = rb.getCenterOfMassPosition();
    // The load and the drive and brake forces act at the contact patch, so the body pitches with them;
    // the sideways grip acts at the force point, fixed to the body.
    const btVector3 atContact = contact.normal * contact.load + contact.forward * out.forwardForce;
    const btVector3 atPoint = contact.sideways * out.sidewaysForce;
    rb.applyForce(atContact, contact.contact - com);
    rb.applyForce(atPoint, contact.at - com);
    if (btRigidBody* ground = contact.ground; ground && !ground->isStaticOrKinematicObject()) {
        ground->applyForce(-(atContact + atPoint), contact.contact - ground->getCenterOfMassPosition());
        ground->activate(true);
    }
    hit_.forwardDir = detail::fromBt(contact.forward);
    hit_.sidewaysDir = detail::fromBt(contact.sideways);
    hit_.force = contact.load;
    hit_.forwardSlip = out.forwardSlip;
    hit_.sidewaysSlip = out.sidewaysSlip;
    spin_ = out.spin;
    spinAngle_ = wrapAngle360(spinAngle_ + spin_ * seconds * kRad2Deg);
}

Vec3 WheelCollider::forceAppPoint() const {
    const float restTravel = suspensionDistance_ * (1.0f - spring_.targetPosition);
    return mount_.point + mount_.down * (restTravel + radius_ - forceAppPointDistance_);
}

void WheelCollider::advanceSpin(float seconds) {
    detail::TyreInput in;
    in.shape = &tyre_;
    in.motorTorque = motorTorque_;
    in.brakeTorque = brakeTorque_;
    in.dampingRate = dampingRate_;
    in.seconds = seconds;
    in.spin = spin_;
    spin_ = detail::spinFree(in);
    spinAngle_ = wrapAngle360(spinAngle_ + spin_ * seconds * kRad2Deg);
}

}  // namespace engine
