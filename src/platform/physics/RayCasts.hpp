#pragma once

// Ray casts over the Bullet world, for the world's queries and the wheels.

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsInternals.hpp"

namespace engine::detail {

struct RayHit {
    const btCollisionObject* object = nullptr;
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    float distance = 0.0f;
};
// Rays over the broadphase, with exact box and plane tests; `ignore` is skipped (a wheel's own car).
// The direction must be of unit length.
bool castRay(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
             std::uint32_t layerMask, const btCollisionObject* ignore, RayHit& hit);
// The objects whose broadphase boxes overlap the box, but `ignore`: for short rays cast close together
// (a car's wheels), one walk of the broadphase, then each ray tests only these.
void gatherCandidates(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      const btCollisionObject* ignore, std::vector<const btCollisionObject*>& out);
// For rays that run between these points (each ray's two ends), all of them inside the box round them.
// The still objects come from `still` while it holds for the rays and stillGeneration.
void gatherNearRays(btDbvtBroadphase& broadphase, const std::vector<btVector3>& ends,
                    const btCollisionObject* ignore, std::uint64_t stillGeneration, StillNearRays& still,
                    NearRays& near);
// Whether the box (world) is clear of every triangle of a mesh, going by what a car's wheels found near
// them this step; false when that does not tell.
bool clearOfMesh(const StillNearRays& still, const btCollisionObject& mesh, const btVector3& low,
                 const btVector3& high);
// castRay over what was gathered, for a ray between gathered ends.
bool castRayAmong(const NearRays& near, const btVector3& from, const btVector3& direction, float maxDistance,
                  std::uint32_t layerMask, RayHit& hit);
// The exact test of one shape placed at t: boxes and planes here, the rest by Bullet's own test.
bool rayShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& t,
              const btVector3& from, const btVector3& direction, float maxDistance, float& distance,
              btVector3& normal);
void castRayAll(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
                std::uint32_t layerMask, std::vector<RayHit>& hits);

}  // namespace engine::detail
