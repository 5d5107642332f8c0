/*
 * Drives one Bullet rigid body from a component's settings. Setters store their value in the
 * component and, where a body exists, pass it on at once; a changed centre of mass instead flags
 * the body, and rebuild() makes the shape anew. Bullet keeps a body's origin at its centre of
 * mass, so poses are shifted on the way in and back on the way out. Without a body, the getters
 * fall back to the stored fields or the transform, and forces are dropped.
 */
#include "platform/physics/Rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsInternals.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace engine {
namespace {

// Below these a body counts as resting; Bullet's defaults would stop a slowly rolling car.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;
constexpr float kFriction = 0.6f;

// Bullet damps as v *= (1 - d)^dt; this drag means v *= 1 / (1 + drag dt) each fixed step.
float bulletDamping(float drag) {
    // Solving (1 - d)^dt = 1 / (1 + drag dt) for d gives this. With drag 1 and dt 0.02, d = 1 -
    // 1.02^-50, about 0.63, and Bullet's 0.37^0.02 is again 1 / 1.02. The step must be above zero.
    const float dt = Time::fixedDeltaTime();
    return clamp01(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt));
}

// The offset, in world axes, from the object's origin to the centre of mass. It uses the centre
// the body was built with, not centerOfMass_, which may still be waiting for a rebuild.
btVector3 comShift(const detail::BodyState& state, const btQuaternion& rotation) {
    return quatRotate(rotation, detail::toBt(state.centerOfMass));
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The velocities come through the getters, so a copy of a live body gets its present motion rather
// than the stored fields. world_ and state_ are left at their defaults: the copy starts outside
// any world, with no Bullet body shared.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      customCenterOfMass_(other.customCenterOfMass_),
      centerOfMass_(other.centerOfMass_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
    if (world_) world_->remove(*this);
}

void Rigidbody::onEnable() {
    physics().add(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->remove(*this);
}

void Rigidbody::setMass(float mass) {
    // Bullet reads mass 0 as immovable, and NaN or infinity would spread into the velocities, so
    // the old mass stays.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        log::warning("rigidbody on '" + gameObject().name() + "': mass " + std::to_string(mass) +
                     " is not usable; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    if (state_ && state_->body) applyMassProperties();
}

void Rigidbody::setDrag(float drag) {
    // Negative drag would add speed; it becomes 0, and so does NaN, as std::max keeps its first
    // argument when the comparison fails.
    drag_ = std::max(0.0f, drag);
    applyDamping();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    applyDamping();
}

void Rigidbody::applyDamping() {
    if (state_ && state_->body) state_->body->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    if (state_ && state_->body) applyMassProperties();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    if (!state_ || !state_->body) return;
    detail::WorldState& world = world_->state();
    // Bullet files a body as moving or static when it is added, so the flags and mass change while
    // it is out.
    removeFromWorld(world);
    applyMassProperties();
    addToWorld(world);
}

// Needs state_->body and state_->compound, so rebuild() stores both before calling this. For a
// dynamic body it also wakes the body.
void Rigidbody::applyMassProperties() {
    btRigidBody& body = *state_->body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means infinite mass to Bullet: contacts and forces cannot move the body.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        // A cube of side 1 has inertia m / 6 about each axis: mass 3 gives 0.5. Zero inertia would
        // leave the body unable to turn.
        btVector3 inertia(mass_ / 6.0f, mass_ / 6.0f,
                          mass_ / 6.0f);  // a unit cube, for bodies without colliders
        if (state_->compound->getNumChildShapes() > 0)
            state_->compound->calculateLocalInertia(mass_, inertia);
        body.setMassProps(mass_, inertia);
        // Forced, because plain setActivationState does not leave DISABLE_DEACTIVATION, which a
        // formerly kinematic body still has.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.setFlags(useGravity_ ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(useGravity_ && world_ ? world_->state().world.getGravity() : btVector3(0, 0, 0));
    // The world-space tensor depends on the body's rotation as well as the new inertia, so
    // rebuild() places the body before it gets here.
    body.updateInertiaTensor();
}

Vec3 Rigidbody::velocity() const {
    return state_ && state_->body ? detail::fromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    velocity_ = velocity;
    if (!state_ || !state_->body || isKinematic_) return;
    state_->body->setLinearVelocity(detail::toBt(velocity));
    // Bullet does not move a sleeping body, so a new velocity would have no effect without waking
    // it.
    state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state_ && state_->body ? detail::fromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    angularVelocity_ = velocity;
    if (!state_ || !state_->body || isKinematic_) return;
    state_->body->setAngularVelocity(detail::toBt(velocity));
    state_->body->activate(true);
}

Vec3 Rigidbody::centerOfMass() const {
    // With a body, this is the centre in use; a value just set shows up only after the rebuild.
    if (state_ && state_->body) return state_->centerOfMass;
    return customCenterOfMass_ ? centerOfMass_ : automaticCenterOfMass();
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    rebuildSoon();
}

void Rigidbody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    rebuildSoon();
}

// Only marks the work, so several changes in a row cost one rebuild. Relies on world_ being set
// whenever state_ is.
void Rigidbody::rebuildSoon() {
    if (!state_) return;
    state_->rebuild = true;
    world_->state().pending = true;
}

Vec3 Rigidbody::automaticCenterOfMass() const {
    // Volume-weighted centre of the boxes that make the body, in the object's (unscaled) space.
    btVector3 sum(0, 0, 0);
    btScalar volume = 0;
    if (!state_) return {};
    const btTransform self = detail::toBt(detail::worldPose(transform())).inverse();
    for (Collider* collider : state_->colliders) {
        const btTransform place = self * detail::toBt(detail::worldPose(collider->transform()));
        for (const detail::ShapePart& part : collider->state().parts) {
            btVector3 min, max;
            part.shape->getAabb(part.local, min, max);
            const btVector3 extent = max - min;
            // The floor lets flat shapes with no volume still count and keeps the divisor above
            // zero. Boxes of volume 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3. Without any
            // parts the result is the object's origin.
            const btScalar v = std::max(extent.x() * extent.y() * extent.z(), btScalar(1e-9));
            sum += place * ((min + max) * 0.5f) * v;
            volume += v;
        }
    }
    return volume > 0 ? detail::fromBt(sum / volume) : Vec3{};
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (state_ && state_->body) return detail::fromBt(state_->body->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass();
}

Vec3 Rigidbody::position() const {
    if (!state_ || !state_->body) return transform().position();
    const btTransform& t = state_->body->getWorldTransform();
    // Undoes the shift made in rebuild(): an unrotated object at y = 2 with its centre at y = -0.5
    // has its body at 1.5, and 1.5 + 0.5 gives 2 again.
    return detail::fromBt(t.getOrigin() - comShift(*state_, t.getRotation()));
}

Quat Rigidbody::rotation() const {
    if (!state_ || !state_->body) return transform().rotation();
    return detail::fromBt(state_->body->getWorldTransform().getRotation());
}

// Records a target without touching the body; position and rotation have separate flags, so either
// can be set alone. A second call replaces the first.
void Rigidbody::movePosition(Vec3 position) {
    if (!state_) return;
    state_->hasMovePosition = true;
    state_->movePosition = position;
}

void Rigidbody::moveRotation(Quat rotation) {
    if (!state_) return;
    state_->hasMoveRotation = true;
    state_->moveRotation = rotation.normalized();
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!state_ || !state_->body || isKinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 f = detail::toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by the mass, so multiplying first cancels it: 2 m/s² on mass
            // 1200 is 2400 N.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f);
            break;
    }
    body.activate(true);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    if (!state_ || !state_->body || isKinematic_) return;
    btRigidBody& body = *state_->body;
    // Bullet wants the point relative to the centre of mass, in world axes; a force off that
    // centre also turns the body.
    const btVector3 arm = detail::toBt(worldPosition) - body.getCenterOfMassPosition();
    const btVector3 f = detail::toBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Goes through an impulse, not setLinearVelocity, so the body also gets the spin the
            // arm calls for; the centre's velocity still changes by exactly f.
            body.applyImpulse(f * mass_, arm);
            break;
    }
    body.activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!state_ || !state_->body || isKinematic_) return;
    btRigidBody& body = *state_->body;
    const btVector3 t = detail::toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet stores the inverse tensor, so
            // inverting it gives the inertia back.
            body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + t);
            break;
    }
    body.activate(true);
}

bool Rigidbody::isSleeping() const {
    return state_ && state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (!state_ || !state_->body || isKinematic_) return;
    // Cleared first, or the body would carry on with its old motion when woken.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (state_ && state_->body) state_->body->activate(true);
}

BodyPose Rigidbody::interpolatedPose(float alpha) const {
    if (!state_ || !state_->body) return {transform().position(), transform().rotation()};
    // Clamped so a pose is never extrapolated: between x = 2 and x = 4, alpha 0.25 gives 2.5 and
    // alpha 1.5 gives 4.
    const float t = clamp01(alpha);
    return {lerp(state_->previous.position, state_->current.position, t),
            slerp(state_->previous.rotation, state_->current.rotation, t)};
}

BodyPose Rigidbody::interpolatedPose() const {
    return interpolatedPose(Engine::current().fixedStepFraction());
}

void Rigidbody::rebuild(detail::WorldState& world) {
    detail::BodyState& s = *state_;
    // Read before s.centerOfMass changes below: position() subtracts the old centre, and the new
    // one would make the object jump.
    const detail::Pose pose = s.body ? detail::Pose{position(), rotation()} : detail::worldPose(transform());
    const Vec3 linear = velocity();
    const Vec3 angular = angularVelocity();
    removeFromWorld(world);

    auto compound = std::make_unique<btCompoundShape>(false);
    // parts runs parallel to the compound's children, so child index i leads to the collider it
    // came from.
    s.link.parts.clear();
    s.centerOfMass = customCenterOfMass_ ? centerOfMass_ : automaticCenterOfMass();
    const btTransform toCenter(btQuaternion::getIdentity(), -detail::toBt(s.centerOfMass));
    // Colliders sit where the transforms say, relative to the object.
    const btTransform self = detail::toBt(detail::worldPose(transform())).inverse();
    for (Collider* collider : s.colliders) {
        // Read from the right: collider space to world, to the object's space, then shifted so the
        // centre of mass is the compound's origin.
        const btTransform place = toCenter * self * detail::toBt(detail::worldPose(collider->transform()));
        for (const detail::ShapePart& part : collider->state().parts) {
            compound->addChildShape(place * part.local, part.shape);
            s.link.parts.push_back(collider);
        }
    }
    if (!s.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound.get());
        info.m_friction = kFriction;
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserPointer(&s.link);
        s.body->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    } else {
        // The body must point at the new compound before the move below frees the old one.
        s.body->setCollisionShape(compound.get());
    }
    s.compound = std::move(compound);
    s.link.body = this;

    btTransform placed = detail::toBt(pose);
    placed.setOrigin(placed.getOrigin() + comShift(s, placed.getRotation()));
    s.body->setWorldTransform(placed);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so a
    // stale one would show up as sudden speed.
    s.body->setInterpolationWorldTransform(placed);
    applyMassProperties();
    applyDamping();
    if (!isKinematic_) {
        s.body->setLinearVelocity(detail::toBt(linear));
        s.body->setAngularVelocity(detail::toBt(angular));
    }
    // Fast bodies sweep a sphere inside their smallest box so they do not pass through thin walls.
    btVector3 min, max;
    s.compound->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 extent = max - min;
    const float thinnest =
        s.compound->getNumChildShapes() ? std::min({extent.x(), extent.y(), extent.z()}) : 0.0f;
    // A thinnest side of 0.4 starts the sweep at 0.2 of travel in a step, with radius 0.16, less
    // than half the side. With no shapes both are 0, which turns the sweep off.
    s.body->setCcdMotionThreshold(thinnest * 0.5f);
    s.body->setCcdSweptSphereRadius(thinnest * 0.4f);
    s.rebuild = false;
    addToWorld(world);
}

void Rigidbody::addToWorld(detail::WorldState& world) {
    detail::BodyState& s = *state_;
    if (s.inWorld || !s.body) return;
    // Bullet takes group and filter only on adding, so the layer used is noted here.
    s.layer = gameObject().layer();
    world.world.addRigidBody(s.body.get(), detail::layerGroup(s.layer), detail::layerFilter(world, s.layer));
    if (!useGravity_) s.body->setGravity(btVector3(0, 0, 0));
    s.inWorld = true;
}

// Keeps the Bullet body, so addToWorld() can put it back; the inWorld flag makes repeated calls
// harmless.
void Rigidbody::removeFromWorld(detail::WorldState& world) {
    detail::BodyState& s = *state_;
    if (!s.inWorld) return;
    world.world.removeRigidBody(s.body.get());
    s.inWorld = false;
}

}  // namespace engine
