/*
 * Runs a Bullet simulation for the scene's bodies, colliders and wheels. Adding or changing a
 * component mostly just queues work and sets a shared pending flag; sync() later turns that queue
 * into Bullet objects, before a step or a ray cast. A step then copies scene changes into Bullet,
 * lets the wheels add their forces, advances the simulation, writes the poses back and reports new
 * contacts, in that order. The first part adapts Bullet itself so that static colliders drop out
 * of the work done per step.
 */
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsInternals.hpp"
#include "platform/physics/RayCasts.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {

namespace detail {
namespace {

// How close a box must come to the endless ground, or to a static mesh's triangles, before its contacts
// are worked out.
constexpr btScalar kGroundReach = 0.1f;
constexpr btScalar kMeshReach = 0.1f;

// Projects the other object's box onto the plane's normal and compares its lowest point with the
// plane's level. With an upward normal and level 0, a box of half height 0.5 centred at 0.7 has
// its bottom at 0.2, above the 0.1 reach, so it is clear; centred at 0.55 it is not. Anything but
// a plane gives false, which lets the caller try a pair both ways round.
bool clearOfGround(const btCollisionObject* ground, const btCollisionObject* other) {
    if (ground->getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
    const auto* plane = static_cast<const btStaticPlaneShape*>(ground->getCollisionShape());
    const btTransform& t = ground->getWorldTransform();
    const btVector3 n = t.getBasis() * plane->getPlaneNormal();
    const btScalar level = plane->getPlaneConstant() + n.dot(t.getOrigin());
    btVector3 min, max;
    other->getCollisionShape()->getAabb(other->getWorldTransform(), min, max);
    const btVector3 half = (max - min) * 0.5f;
    const btScalar reach =
        std::fabs(n.x()) * half.x() + std::fabs(n.y()) * half.y() + std::fabs(n.z()) * half.z();
    return n.dot((min + max) * 0.5f) - reach > level + kGroundReach;
}

// A car on its wheels among static meshes (a city's ground, kerbs and buildings) is clear of one when
// its wheels found none of that mesh's triangles near its box this step.
bool clearOfMeshNear(const btCollisionObject* mesh, const btCollisionObject* other) {
    // False means "not known to be clear", so objects with no body behind them go on to the normal
    // narrow phase.
    if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    const PhysicsObject* link = linkOf(other);
    if (!link || !link->body || !link->body->state()) return false;
    const btBroadphaseProxy& proxy = *other->getBroadphaseHandle();
    const btVector3 reach(kMeshReach, kMeshReach, kMeshReach);
    return clearOfMesh(link->body->state()->stillNearWheels, *mesh, proxy.m_aabbMin - reach,
                       proxy.m_aabbMax + reach);
}

}  // namespace

// Cars spend their lives above the ground on their wheels: skip the narrow phase with the plane or a
// static mesh (and forget what it last found) until a body's box comes near it.
void groundAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // Bullet may hand over the pair in either order, so each test runs with the roles swapped too.
    if (!clearOfGround(a, b) && !clearOfGround(b, a) && !clearOfMeshNear(a, b) && !clearOfMeshNear(b, a)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair that has not been through the narrow phase has no algorithm yet, and so no contacts
    // to forget. Otherwise the manifolds stay allocated but empty, and reportContacts passes over
    // those without points. Left filled, they would keep feeding old contacts to the solver.
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        manifolds[i]->clearManifold();
}

Pose worldPose(const Transform& transform) {
    return {transform.position(), transform.rotation()};
}

// However often an object moves between two steps, the flag keeps its collider on the list once.
// followScene clears the flag when it handles the entry.
void StaticWatch::moved(Transform&) {
    if (queued) return;
    queued = true;
    world->movedStatics.emplace_back(collider);
}

namespace {

// Kinematic bodies carry Bullet's static flag too, but they move.
bool standsStill(const btBroadphaseProxy* proxy) {
    const int flags = static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags();
    return (flags & btCollisionObject::CF_STATIC_OBJECT) && !(flags & btCollisionObject::CF_KINEMATIC_OBJECT);
}

}  // namespace

bool StaticPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (standsStill(a) && standsStill(b)) return false;
    return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
           (b->m_collisionFilterGroup & a->m_collisionFilterMask);
}

// Bullet's own versions of these walk every collision object, statics included, each step.
void Islands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // Numbers the dynamic bodies 0, 1, 2 and so on in list order, and sizes the union-find to
    // match. storeIslandActivationState counts through the same list with the same test, so both
    // must skip the same bodies or the islands get mixed up.
    int index = 0;
    const auto& bodies = static_cast<DynamicsWorld*>(world)->bodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* body = bodies[i];
        if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
        body->setCompanionId(-1);
        body->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void Islands::storeIslandActivationState(btCollisionWorld* world) {
    int index = 0;
    const auto& bodies = static_cast<DynamicsWorld*>(world)->bodies();
    for (int i = 0; i < bodies.size(); ++i) {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject()) {
            body->setIslandTag(-1);
            body->setCompanionId(-2);
            continue;
        }
        // The tag becomes the root of the body's island, so touching bodies end up sharing one.
        // Bullet's island builder then reads m_sz as the body's place in the world's object array,
        // not as a size. That is why the array index goes in and not the local count.
        body->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
        body->setCompanionId(-1);
        ++index;
    }
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base constructor has already built a manager in memory from btAlignedAlloc, and its
    // destructor will destroy and free whatever the pointer holds in the same way. The replacement
    // therefore has to come from the same allocator, not from plain new.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands();
}

// Bullet's filters for a body added without any.
void DynamicsWorld::addRigidBody(btRigidBody* body) {
    const bool moves = !body->isStaticOrKinematicObject();
    // AllFilter has all bits set, so the exclusive-or takes just the static bit out: a fixed body
    // meets everything except the static group.
    const int all = btBroadphaseProxy::AllFilter, fixed = btBroadphaseProxy::StaticFilter;
    addRigidBody(body, moves ? int(btBroadphaseProxy::DefaultFilter) : fixed, moves ? all : all ^ fixed);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    // Bullet's version passes the body on to the virtual addCollisionObject, so stillGeneration_
    // goes up there and needs no increment here.
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->getCollisionShape()) bodies_.push_back(body);  // Bullet leaves out bodies without one
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    // Bullet takes the body out through its base class, past the removeCollisionObject override,
    // so the change has to be counted here.
    ++stillGeneration_;
    bodies_.remove(body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    ++stillGeneration_;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    ++stillGeneration_;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// Statics are placed when they move (PhysicsWorld::step); only bodies move by themselves.
void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < bodies_.size(); ++i) {
        btRigidBody* body = bodies_[i];
        // Bullet sets m_forceUpdateAllAabbs by default, and then sleeping bodies are refreshed
        // too. This keeps bodies out of the broadphase's tree of still objects, which the lists of
        // statics near the wheels rely on.
        if (m_forceUpdateAllAabbs || body->isActive()) updateSingleAabb(body);
    }
}

// Bullet works out a kinematic body's velocity here, from the gap between its interpolation
// transform and its world transform. A move of 0.1 in a step of 0.02 seconds gives a speed of 5,
// which is what pushes the bodies it meets.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < bodies_.size(); ++i) {
        btRigidBody* body = bodies_[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

WorldState::WorldState() {
    // A box landing flat on the ground gets all its corners at once instead of rocking on one.
    configuration.setPlaneConvexMultipointIterations();
    dispatcher.setNearCallback(groundAwareNearCallback);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    masks.fill(kAllLayers);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
}

WorldState::~WorldState() = default;

}  // namespace detail

namespace {

struct CurrentWorld {
    PhysicsWorld* world = nullptr;
    const Engine* engine = nullptr;
};
// A plain pointer that owns nothing: the world's destructor resets it, so physics() cannot return
// a world that is gone.
CurrentWorld current;

// Bullet multiplies the frictions of the two sides, so a body with 0.5 on a static collider slides
// with 0.3.
constexpr float kStaticFriction = 0.6f;
// Contact points further apart than this are Bullet's look-ahead, not a touch.
constexpr float kTouching = 0.01f;

// Sorting the ids makes the key the same whichever side Bullet names first: 7 and 3, or 3 and 7,
// both give 3 in the high half and 7 in the low half.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

bool validLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

// Keeps the order of the rest, and does nothing when the item is not in the list.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// In a compound the children carry their own offsets, so the object sits at the collider's pose. A
// single part is used as the object's shape directly, and its offset has to go into the object's
// transform instead. Without a compound there must be at least one part.
btTransform staticOffset(const detail::ColliderState& s) {
    return s.compound ? btTransform::getIdentity() : s.parts.front().local;
}

// For a compound, the contact's index is the child number, and the parts list has one entry per
// child in the same order. For a single shape the index can mean something else, such as a
// triangle, so it is ignored.
Collider* colliderOf(const btCollisionObject* object, int index) {
    detail::PhysicsObject* link = detail::linkOf(object);
    if (!link || link->parts.empty()) return nullptr;
    if (!object->getCollisionShape()->isCompound()) return link->parts.front();
    return index >= 0 && index < static_cast<int>(link->parts.size())
               ? link->parts[static_cast<std::size_t>(index)]
               : nullptr;
}

// Anything without a live body counts as standing still.
Vec3 stepStartVelocity(const btCollisionObject* object) {
    detail::PhysicsObject* link = detail::linkOf(object);
    return link && link->body && link->body->state() ? link->body->state()->stepStartVelocity : Vec3{};
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::WorldState>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Components can outlive the world, so their back pointers are cleared before it goes.
    for (WheelCollider* wheel : state_->wheels) {
        wheel->world_ = nullptr;
        wheel->body_ = nullptr;
    }
    // Both loops end because remove() takes the entry off the list. Bodies go first, which leaves
    // the colliders without an owner to detach from.
    while (!state_->bodies.empty())
        remove(*state_->bodies.back());
    while (!state_->colliders.empty())
        remove(*state_->colliders.back());
    if (current.world == this) current = {};
}

PhysicsWorld& physics() {
    Engine& engine = Engine::current();
    if (current.world && current.engine == &engine) return *current.world;
    // The engine's step owns the world, so it goes with the engine (after the scenes' objects).
    auto world = std::make_shared<PhysicsWorld>();
    // A step function that was already installed is kept and runs before this world's step.
    std::function<void(float)> previous = std::move(engine.physicsStep);
    engine.physicsStep = [world, previous](float seconds) {
        if (previous) previous(seconds);
        world->step(seconds);
    };
    current = {world.get(), &engine};
    return *world;
}

Vec3 PhysicsWorld::gravity() const {
    return detail::fromBt(state_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    state_->world.setGravity(detail::toBt(gravity));
    // Bullet hands new gravity to active bodies only. Sleeping ones are set here and woken, or
    // they would rest on under the old pull.
    for (Rigidbody* body : state_->bodies)
        if (body->state_->body && body->useGravity() && !body->isKinematic()) {
            body->state_->body->setGravity(detail::toBt(gravity));
            body->state_->body->activate(true);
        }
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (!validLayer(layerA) || !validLayer(layerB)) {
        log::error("layer collision: layers are 0..31, got " + std::to_string(layerA) + " and " +
                   std::to_string(layerB));
        return;
    }
    // The pair filter wants both sides to agree, so the bit is written in both masks: switching
    // off 2 and 5 clears bit 5 in mask 2 and bit 2 in mask 5. Objects already in Bullet keep their
    // old filters until sync() puts them in again.
    auto set = [&](int layer, int other) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(other);
        auto& mask = state_->masks[static_cast<std::size_t>(layer)];
        mask = collide ? mask | bit : mask & ~bit;
    };
    set(layerA, layerB);
    set(layerB, layerA);
    state_->filtersChanged = true;
    state_->pending = true;
}

bool PhysicsWorld::layerCollision(int layerA, int layerB) const {
    if (!validLayer(layerA) || !validLayer(layerB)) return false;
    return (state_->masks[static_cast<std::size_t>(layerA)] >> static_cast<unsigned>(layerB)) & 1u;
}

// An invalid layer gets an empty mask, which meets nothing.
std::uint32_t PhysicsWorld::collisionMask(int layer) const {
    return validLayer(layer) ? state_->masks[static_cast<std::size_t>(layer)] : 0u;
}

std::uint64_t PhysicsWorld::stepCount() const {
    return state_->steps;
}

// ---- membership ----

void PhysicsWorld::add(Rigidbody& body) {
    if (body.world_ == this) return;
    body.world_ = this;
    body.state_ = std::make_unique<detail::BodyState>();
    state_->bodies.push_back(&body);
    state_->pending = true;
    // Colliders and wheels below it now belong to this body.
    for (Collider* collider : body.gameObject().getComponentsInChildren<Collider>(true))
        if (collider->world_ == this) markDirty(*collider);
    // These wheels may hang on a body further up, while the new one is nearer. Once let go, they
    // are bound again in sync(), which looks upwards from the wheel.
    for (WheelCollider* wheel : body.gameObject().getComponentsInChildren<WheelCollider>(true))
        if (wheel->world_ == this && wheel->body_) {
            eraseOne(wheel->body_->state_->wheels, wheel);
            wheel->body_ = nullptr;
        }
}

void PhysicsWorld::remove(Rigidbody& body) {
    if (body.world_ != this) return;
    detail::BodyState& s = *body.state_;
    // Read while the Bullet side still exists, and kept in the component, since state_ is thrown
    // away below.
    body.velocity_ = body.velocity();
    body.angularVelocity_ = body.angularVelocity();
    body.removeFromWorld(*state_);
    for (Collider* collider : s.colliders) {
        // The owner must be cleared before the collider is linked again: detach() would otherwise
        // reach for this body's state_, which is gone by then. The next sync() makes the collider
        // static or gives it to another body above it.
        collider->owner_ = nullptr;
        markDirty(*collider);
    }
    for (WheelCollider* wheel : s.wheels)
        wheel->body_ = nullptr;
    eraseOne(state_->bodies, &body);
    state_->pending = true;  // its wheels look for another body
    body.state_.reset();
    body.world_ = nullptr;
}

void PhysicsWorld::add(Collider& collider) {
    if (collider.world_ == this) return;
    collider.world_ = this;
    // Ids start at 1, so 0 means none has been given. A collider that leaves and comes back keeps
    // its id, and so its keys in the set of touching pairs.
    if (!collider.state_->id) collider.state_->id = state_->nextColliderId++;
    state_->colliders.push_back(&collider);
    markDirty(collider);
}

namespace {

// Does nothing for a collider without an object of its own. The object leaves the world before it
// is freed, and goes before the compound it points at.
void removeStatic(detail::WorldState& world, Collider& collider) {
    detail::ColliderState& s = collider.state();
    if (!s.object) return;
    collider.transform().removeWatcher(s.watch);
    world.world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.compound.reset();
}

// Needs shapes that are already built, with at least one part. One part serves as the shape
// itself; several are gathered in a compound.
void addStatic(detail::WorldState& world, Collider& collider) {
    detail::ColliderState& s = collider.state();
    btCollisionShape* shape = s.parts.front().shape;
    if (s.parts.size() > 1) {
        s.compound = std::make_unique<btCompoundShape>(false);
        for (const detail::ShapePart& part : s.parts)
            s.compound->addChildShape(part.local, part.shape);
        shape = s.compound.get();
    }
    s.pose = detail::worldPose(collider.transform());
    s.layer = collider.gameObject().layer();
    s.link.body = nullptr;
    // One entry per child, all naming the same collider, so that colliderOf can look up any child
    // index.
    s.link.parts.assign(s.parts.size(), &collider);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(shape);
    s.object->setWorldTransform(detail::toBt(s.pose) * staticOffset(s));
    s.object->setFriction(kStaticFriction);
    s.object->setUserPointer(&s.link);
    // Static (as a bare object is) and asleep: it never wakes, and bodies asleep on it are not tested
    // against it.
    s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    s.object->forceActivationState(ISLAND_SLEEPING);
    s.object->setCompanionId(-2);
    world.world.addCollisionObject(s.object.get(), detail::layerGroup(s.layer),
                                   detail::layerFilter(world, s.layer));
    s.watch.world = &world;
    s.watch.collider = &collider;
    s.watch.queued = false;
    collider.transform().addWatcher(s.watch);
}

}  // namespace

void PhysicsWorld::remove(Collider& collider) {
    if (collider.world_ != this) return;
    detach(collider);
    eraseOne(state_->colliders, &collider);
    collider.world_ = nullptr;
}

// Takes the collider out of Bullet but leaves it registered with the world. It is either part of a
// body's compound or an object of its own, and removeStatic does nothing in the first case.
void PhysicsWorld::detach(Collider& collider) {
    if (Rigidbody* owner = collider.owner_) {
        eraseOne(owner->state_->colliders, &collider);
        owner->removeFromWorld(*state_);  // its compound still points at this collider's shapes
        owner->state_->rebuild = true;
        state_->pending = true;
        collider.owner_ = nullptr;
    }
    removeStatic(*state_, collider);
}

// The same collider may be queued twice; relink() starts by detaching, so a second pass just
// builds it again. The list holds Refs because a collider may be destroyed before sync() gets to
// it.
void PhysicsWorld::markDirty(Collider& collider) {
    state_->dirty.emplace_back(&collider);
    state_->pending = true;
}

void PhysicsWorld::add(WheelCollider& wheel) {
    if (wheel.world_ == this) return;
    wheel.world_ = this;
    wheel.body_ = nullptr;
    state_->wheels.push_back(&wheel);
    state_->pending = true;
}

void PhysicsWorld::remove(WheelCollider& wheel) {
    if (wheel.world_ != this) return;
    if (wheel.body_) eraseOne(wheel.body_->state_->wheels, &wheel);
    eraseOne(state_->wheels, &wheel);
    wheel.world_ = nullptr;
    wheel.body_ = nullptr;
}

// ---- keeping Bullet in step with the scene ----

void PhysicsWorld::relink(Collider& collider) {
    // Leave the current owner first: the shapes are about to be replaced.
    detach(collider);
    detail::ColliderState& s = *collider.state_;
    // The order matters: parts point at shapes, and a mesh shape points at the mesh, so the mesh
    // is freed last.
    s.parts.clear();
    s.shapes.clear();
    s.mesh.reset();
    collider.buildShapes(s, collider.transform().lossyScale());
    if (s.parts.empty()) return;
    Rigidbody* body = collider.gameObject().getComponentInParent<Rigidbody>();
    // A body that has not joined this world yet does not count, and the collider becomes static
    // for now. When the body is added, it marks the colliders below it dirty and they come through
    // here again.
    const bool bodyHere = body && body->world_ == this;
    if (bodyHere && collider.canMove()) {
        body->state_->colliders.push_back(&collider);
        body->state_->rebuild = true;
        collider.owner_ = body;
        return;
    }
    if (bodyHere)
        log::warning("collider on '" + collider.gameObject().name() +
                     "' stays static: meshes and planes do not move with a Rigidbody");
    addStatic(*state_, collider);
}

void PhysicsWorld::sync() {
    detail::WorldState& s = *state_;
    if (!s.pending) return;  // rays are cast often; most find nothing to do
    if (s.filtersChanged) {
        s.filtersChanged = false;
        // Bullet takes an object's group and mask when it is added, so new masks mean removing and
        // adding everything that is in the world.
        for (Rigidbody* body : s.bodies) {
            body->removeFromWorld(s);
            body->addToWorld(s);
        }
        for (Collider* collider : s.colliders)
            if (collider->state_->object) {
                removeStatic(s, *collider);
                addStatic(s, *collider);
            }
    }
    while (!s.dirty.empty()) {
        // Working on a swapped-out list keeps the loop valid if linking queues more colliders;
        // those get another round.
        std::vector<Ref<Collider>> dirty;
        dirty.swap(s.dirty);
        for (auto& ref : dirty)
            if (Collider* collider = ref.get(); collider && collider->world_ == this) relink(*collider);
    }
    // Runs after all colliders are linked, so a body that gained or lost several is rebuilt once.
    for (Rigidbody* body : s.bodies)
        if (body->state_->rebuild) body->rebuild(s);
    for (WheelCollider* wheel : s.wheels) {
        if (wheel->body_) continue;
        Rigidbody* body = wheel->gameObject().getComponentInParent<Rigidbody>();
        if (!body || body->world_ != this) continue;
        wheel->body_ = body;
        body->state_->wheels.push_back(wheel);
    }
    // Cleared last, because detaching colliders above sets it again. Wheels that found no body
    // stay unbound until something sets the flag, as adding a Rigidbody does.
    s.pending = false;
}

namespace {

void teleport(detail::BodyState& s, const detail::Pose& pose, bool keepPrevious) {
    btTransform placed = detail::toBt(pose);
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at height 2 with its centre of mass at -0.5 is placed at 1.5.
    placed.setOrigin(placed.getOrigin() + quatRotate(placed.getRotation(), detail::toBt(s.centerOfMass)));
    s.body->setWorldTransform(placed);
    // With both transforms equal, a moved kinematic body shows no travel, so the jump is not taken
    // for speed.
    s.body->setInterpolationWorldTransform(placed);
    s.body->activate(true);
    s.current = pose;
    // Without keepPrevious the object appears at the new pose at once; with it, drawing blends
    // from the old pose to the new one.
    if (!keepPrevious) s.previous = pose;
}

// Game code may have moved the object, asked for a move, or changed its layer since the last step.
void followScene(detail::WorldState& world, Rigidbody& body) {
    detail::BodyState& s = *body.state();
    if (!s.inWorld) return;
    s.previous = s.current;
    const detail::Pose now = detail::worldPose(body.transform());
    // An exact comparison is enough, because written holds what the transform itself returned
    // after the last step.
    if (!(now == s.written)) {
        teleport(s, now, false);
        s.written = now;
        // The wheel rays are cast before Bullet refreshes the boxes, so a moved body needs its new
        // box now.
        world.world.updateSingleAabb(s.body.get());
    }
    if (s.hasMovePosition || s.hasMoveRotation) {
        // Starting from the current pose means that a request for position alone keeps the
        // rotation, and the other way round. The flags are dropped so that a request counts for
        // one step.
        detail::Pose target = s.current;
        if (s.hasMovePosition) target.position = s.movePosition;
        if (s.hasMoveRotation) target.rotation = s.moveRotation;
        s.hasMovePosition = s.hasMoveRotation = false;
        if (body.isKinematic()) {
            // Only the end pose: Bullet derives the velocity that pushes others on the way.
            btTransform placed = detail::toBt(target);
            placed.setOrigin(placed.getOrigin() +
                             quatRotate(placed.getRotation(), detail::toBt(s.centerOfMass)));
            s.body->setWorldTransform(placed);
        } else {
            teleport(s, target, true);
        }
    }
    if (body.gameObject().layer() != s.layer) {
        body.removeFromWorld(world);
        body.addToWorld(world);
    }
    // Taken after any teleport and before wheels and solver act, so a collision can report the
    // speed from before the impact.
    s.stepStartVelocity = detail::fromBt(s.body->getLinearVelocity());
}

void followScene(detail::WorldState& world, Collider& collider) {
    detail::ColliderState& s = collider.state();
    // Cleared even if the collider has no object now; otherwise a later move would not be queued.
    s.watch.queued = false;
    if (!s.object) return;
    const detail::Pose now = detail::worldPose(collider.transform());
    if (!(now == s.pose)) {
        s.pose = now;
        s.object->setWorldTransform(detail::toBt(now) * staticOffset(s));
        // DynamicsWorld::updateAabbs walks bodies only, so the static's box is updated here. The
        // call after it raises the generation count, which tells cars that their lists of nearby
        // statics are out of date.
        world.world.updateSingleAabb(s.object.get());
        world.world.staticMoved();
    }
    if (collider.gameObject().layer() != s.layer) {
        removeStatic(world, collider);
        addStatic(world, collider);
    }
}

void writeBack(Rigidbody& body) {
    detail::BodyState& s = *body.state();
    s.stillNearWheels.fresh = false;  // the statics may change before the next step
    // A sleeping body has not moved, so its transform is left alone.
    if (!s.inWorld || !s.body->isActive()) return;
    const btTransform& t = s.body->getWorldTransform();
    Transform& transform = body.transform();
    // The reverse of teleport(): a body whose centre of mass is at 1.5, with an offset of -0.5,
    // puts the object back at 2.
    transform.setPosition(
        detail::fromBt(t.getOrigin() - quatRotate(t.getRotation(), detail::toBt(s.centerOfMass))));
    transform.setRotation(detail::fromBt(t.getRotation()));
    // Read back from the transform, not taken from Bullet, because storing a pose under a parent
    // can round it. followScene would take the smallest difference for a move by game code.
    s.written = detail::worldPose(transform);
    s.current = s.written;
}

}  // namespace

void PhysicsWorld::step(float seconds) {
    sync();
    detail::WorldState& s = *state_;
    ++s.steps;
    for (Rigidbody* body : s.bodies)
        followScene(s, *body);
    std::vector<Ref<Collider>> moved;
    // Emptied before the loop, so moves made from here on, contact handlers' included, wait for
    // the next step.
    moved.swap(s.movedStatics);
    for (const Ref<Collider>& collider : moved)
        if (collider && collider->world_ == this) followScene(s, *collider);
    for (Rigidbody* body : s.bodies)
        if (!body->state_->wheels.empty()) WheelCollider::simulate(*this, *body, seconds);
    // The wheels' forces only add up on the bodies, so every tyre reads the motion the step started with.
    WheelCollider::driveTyres(*this, seconds);
    // With zero substeps Bullet advances exactly once by the time given, instead of saving it up
    // for fixed steps.
    s.world.stepSimulation(seconds, 0, seconds);
    for (Rigidbody* body : s.bodies)
        writeBack(*body);
    // Comes last, so handlers see the transforms of the finished step.
    reportContacts();
}

// ---- contacts ----

namespace {

struct NewContact {
    Ref<Collider> a;
    Ref<Collider> b;
    Vec3 velocityA;
    Vec3 velocityB;
    std::vector<ContactPoint> points;  // normals from b towards a
};

Collision collisionFor(Collider& other, const Vec3& relativeVelocity, std::vector<ContactPoint> points) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.tag = other.gameObject().tag();
    c.relativeVelocity = relativeVelocity;
    c.contacts = std::move(points);
    return c;
}

// The collider's object hears it, and so does the object of its Rigidbody when that is another one.
void deliver(const Ref<Collider>& receiver, const Collision& collision) {
    Collider* collider = receiver.get();
    if (!collider) return;
    // Both objects are looked up before the first call, because a handler may destroy the collider
    // and with it the way to its body. The Ref is tested again before the second call.
    Ref<GameObject> self(&collider->gameObject());
    Ref<GameObject> bodyObject;
    if (Rigidbody* body = collider->attachedRigidbody()) bodyObject = &body->gameObject();
    self->sendCollisionEnter(collision);
    if (bodyObject && !(bodyObject == self)) bodyObject->sendCollisionEnter(collision);
}

}  // namespace

// Collects the pairs that touch now and reports those missing from the last step's set. A pair
// that parts for one step and meets again is therefore reported again.
void PhysicsWorld::reportContacts() {
    detail::WorldState& s = *state_;
    std::unordered_set<std::uint64_t> touching;
    touching.reserve(s.touching.size());
    std::vector<NewContact> contacts;
    const int manifolds = s.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(i);
        std::vector<ContactPoint> points;
        int index0 = 0, index1 = 0;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            // A negative distance means overlap: points at -0.002 or 0.005 count as touching, one
            // at 0.02 does not.
            if (p.getDistance() > kTouching) continue;
            // The first touching point decides which two colliders the whole manifold stands for.
            if (points.empty()) index0 = p.m_index0, index1 = p.m_index1;
            points.push_back({detail::fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                              detail::fromBt(p.m_normalWorldOnB), p.getDistance()});
        }
        if (points.empty()) continue;
        Collider* a = colliderOf(manifold->getBody0(), index0);
        Collider* b = colliderOf(manifold->getBody1(), index1);
        if (!a || !b) continue;
        const std::uint64_t key = pairKey(a->state().id, b->state().id);
        // The key goes in even for an old contact, or the pair would look new in the next step.
        // When several manifolds join the same two colliders, the first one supplies the points.
        if (!touching.insert(key).second || s.touching.count(key)) continue;
        contacts.push_back({a, b, stepStartVelocity(manifold->getBody0()),
                            stepStartVelocity(manifold->getBody1()), std::move(points)});
    }
    s.touching.swap(touching);
    // Handlers may destroy or move anything; every target is checked again before it hears.
    for (NewContact& contact : contacts) {
        Collider* a = contact.a.get();
        Collider* b = contact.b.get();
        if (!a || !b) continue;
        // The normals point towards a, so b needs them reversed. The copy has to be made before
        // the points are moved into a's collision.
        std::vector<ContactPoint> flipped = contact.points;
        for (ContactPoint& p : flipped)
            p.normal = -p.normal;
        const Collision forA =
            collisionFor(*b, contact.velocityA - contact.velocityB, std::move(contact.points));
        const Collision forB = collisionFor(*a, contact.velocityB - contact.velocityA, std::move(flipped));
        // Both collisions are complete before either side hears, as a's handler may destroy b.
        deliver(contact.a, forA);
        deliver(contact.b, forB);
    }
}

namespace {

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A usable ray, or false: zero or broken directions find nothing.
bool prepareRay(Vec3 origin, Vec3& direction, float& maxDistance) {
    const float length = direction.magnitude();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!finite(origin) || !std::isfinite(length) || length < 1e-9f || !(maxDistance > 0.0f)) return false;
    // The distance is not scaled with the direction: (0, 0, 2) with a limit of 10 becomes (0, 0,
    // 1), still with 10. An infinite limit is cut down next, so the ray's end stays finite.
    direction = direction / length;
    maxDistance = std::min(maxDistance, kUnlimitedRayDistance);
    return true;
}

RaycastHit toHit(const detail::RayHit& hit) {
    RaycastHit out;
    out.collider = hit.collider;
    out.gameObject = &hit.collider->gameObject();
    out.rigidbody = hit.body;
    out.point = detail::fromBt(hit.point);
    out.normal = detail::fromBt(hit.normal);
    out.distance = hit.distance;
    return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask) {
    if (!prepareRay(origin, direction, maxDistance)) return std::nullopt;
    // Brings in colliders added or changed since the last step, so the ray can find them without
    // waiting for the next one.
    sync();
    detail::RayHit hit;
    if (!detail::castRay(*state_, detail::toBt(origin), detail::toBt(direction), maxDistance, layerMask,
                         nullptr, hit))
        return std::nullopt;
    return toHit(hit);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t layerMask) {
    std::vector<RaycastHit> out;
    // A ray that cannot be used gives an empty list, the same as one that hits nothing.
    if (!prepareRay(origin, direction, maxDistance)) return out;
    sync();
    std::vector<detail::RayHit> hits;
    detail::castRayAll(*state_, detail::toBt(origin), detail::toBt(direction), maxDistance, layerMask, hits);
    for (const detail::RayHit& hit : hits)
        out.push_back(toHit(hit));
    return out;
}

}  // namespace engine
