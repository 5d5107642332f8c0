#pragma once

// Bullet-side records shared by the physics sources. Outside this folder only the physics benchmark
// includes it, to give Bullet's own vehicles the same short-cuts as ours.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Tyre.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace engine::detail {

// Our quaternions and vectors are the same numbers as Bullet's (x, y, z, w), so they map 1:1.
inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct Pose {
    Vec3 position;
    Quat rotation;
    bool operator==(const Pose&) const = default;
};
Pose worldPose(const Transform& transform);
inline btTransform toBt(const Pose& pose) {
    return btTransform(toBt(pose.rotation), toBt(pose.position));
}

// One shape of a collider, placed in the collider object's space (scale applied).
struct ShapePart {
    btCollisionShape* shape;
    btTransform local;
};

// The user pointer of every Bullet collision object: who owns it and which collider each compound
// child (or the one shape of a static object) belongs to.
struct PhysicsObject {
    Rigidbody* body = nullptr;
    std::vector<Collider*> parts;
};

inline PhysicsObject* linkOf(const btCollisionObject* object) {
    return static_cast<PhysicsObject*>(object->getUserPointer());
}

// Puts a static collider on its world's list of moved ones when its object moves or changes layer.
struct StaticWatch : Transform::Watcher {
    void moved(Transform& transform) override;
    WorldState* world = nullptr;
    Collider* collider = nullptr;
    bool queued = false;
};

struct ColliderState {
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangles a mesh shape refers to
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ShapePart> parts;
    std::uint32_t id = 0;
    // While the collider stands on its own (no rigidbody above it):
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    PhysicsObject link;
    Pose pose;
    int layer = 0;
    StaticWatch watch;
};

// A box part (size and centre scaled with the object).
void addBox(ColliderState& state, Vec3 center, Vec3 size, Quat rotation, Vec3 scale);

// Bullet's broadphase keeps objects that have not moved for a few steps in a tree of their own; with
// every body's box updated each step, that is the statics. A car keeps those found near its wheel rays,
// over a box a little larger than theirs, with the triangles of meshes in that box, until its rays leave
// the box or the tree changes.
struct StillNearRays {
    struct Still {
        const btCollisionObject* object;
        int firstTriangle;
        int triangles;  // -1: not a mesh
    };
    btVector3 low{0, 0, 0};
    btVector3 high{0, 0, 0};
    std::uint64_t generation = 0;
    int leaves = -1;
    // Checked against the world in this step's wheel simulation; cleared after the step.
    bool fresh = false;
    std::vector<Still> objects;
    std::vector<btVector3> corners;  // three a triangle, in the mesh's space
    std::vector<btVector3> bounds;   // two a triangle: its world box
};

struct BodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysicsObject link;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    Vec3 centerOfMass;  // object space
    Pose previous;      // object poses of the last two steps, for drawing in between
    Pose current;
    Pose written;  // what the last step wrote to the transform; anything else is game code moving it
    Vec3 stepStartVelocity;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition;
    Quat moveRotation;
    int layer = 0;
    bool inWorld = false;
    bool rebuild = true;
    StillNearRays stillNearWheels;
};

// The dispatcher's pair handler: skips the narrow phase between a body and an endless ground plane
// while the body's box is clear of it.
void groundAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

// Static colliders never meet each other; the rest meet when their layers do.
struct StaticPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Static colliders cost nothing per step: they are placed when they move, and the islands are made
// of the bodies alone (statics never join or wake one).
class Islands : public btSimulationIslandManager {
  public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    // Changes whenever the broadphase's tree of still objects may have changed other than by Bullet
    // filing newly still objects into it: an object added or removed, or a static moved.
    std::uint64_t stillGeneration() const { return stillGeneration_; }
    void staticMoved() { ++stillGeneration_; }
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;
    // Every rigid body, kinematic ones (which Bullet counts as static) included.
    const btAlignedObjectArray<btRigidBody*>& bodies() const { return bodies_; }

  private:
    btAlignedObjectArray<btRigidBody*> bodies_;
    std::uint64_t stillGeneration_ = 1;
};

// What the wheel rays of one car may hit in a step: the objects near them and, of triangle meshes, only
// the triangles near them (corners in the mesh's space, three a triangle), so that no ray walks a tree.
struct NearRays {
    struct Candidate {
        const btCollisionObject* object;
        int firstCorner;
        int corners;  // -1: the object's whole shape is tested
    };
    std::vector<const btCollisionObject*> objects;  // scratch of the broadphase walk
    std::vector<Candidate> candidates;
    std::vector<btVector3> corners;
};

// A grounded wheel between working out its tyre's input and applying the tyre's forces.
struct TyreContact {
    WheelCollider* wheel;
    BodyState* body;
    btRigidBody* ground;  // a body under the wheel, or null
    btVector3 contact;
    btVector3 at;  // where the sideways grip acts
    btVector3 normal;
    btVector3 forward;
    btVector3 sideways;
    float load;
};

struct WorldState {
    WorldState();
    ~WorldState();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    StaticPairFilter pairFilter;

    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    std::vector<Ref<Collider>> dirty;
    std::vector<Ref<Collider>> movedStatics;
    std::array<std::uint32_t, PhysicsWorld::kLayerCount> masks;
    std::unordered_set<std::uint64_t> touching;  // collider pairs in contact after the last step
    // Scratch of the wheels' step, kept to spare allocations.
    std::vector<btVector3> wheelRayEnds;
    NearRays nearWheels;
    std::vector<Vec3> wheelArms;
    std::vector<float> wheelShares;
    std::vector<TyreContact> tyreContacts;  // of every body's grounded wheels in this step
    std::vector<TyreInput> tyreInputs;
    std::vector<TyreOutput> tyreOutputs;
    std::uint64_t steps = 0;
    std::uint32_t nextColliderId = 1;
    bool filtersChanged = false;
    bool pending = true;  // something for sync() to do
};

// Bullet keeps filter groups in ints; a layer is one bit.
inline int layerGroup(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer & 31));
}
inline int layerFilter(const WorldState& world, int layer) {
    return static_cast<int>(world.masks[static_cast<std::size_t>(layer & 31)]);
}

}  // namespace engine::detail
