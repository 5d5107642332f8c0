#include "platform/physics/RayCasts.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"

// Rays walk Bullet's broadphase and test boxes and planes exactly here; anything else (meshes) goes
// through Bullet's own test. A ray that starts inside a box or under a plane does not hit it.
namespace engine {

namespace {

bool rayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& direction,
            float maxDistance, float& distance, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 o = t.invXform(from);
    const btVector3 d = t.getBasis().transpose() * direction;
    if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z())
        return false;  // starts inside
    float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        const float t1 = (-half[i] - o[i]) / d[i];
        const float t2 = (half[i] - o[i]) / d[i];
        if (std::min(t1, t2) > enter) enter = std::min(t1, t2), axis = i;
        exit = std::min(exit, std::max(t1, t2));
    }
    if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    distance = enter;
    normal = t.getBasis() * n;
    return true;
}

bool rayPlane(const btStaticPlaneShape& plane, const btTransform& t, const btVector3& from,
              const btVector3& direction, float maxDistance, float& distance, btVector3& normal) {
    const btVector3 n = t.getBasis() * plane.getPlaneNormal();
    const btVector3 onPlane = t * (plane.getPlaneNormal() * plane.getPlaneConstant());
    const float height = n.dot(from - onPlane);
    const float closing = -n.dot(direction);
    if (height < 0.0f || closing <= 1e-9f) return false;  // under the ground or running along or away
    distance = height / closing;
    normal = n;
    return distance <= maxDistance;
}

bool rayOther(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& t,
              const btVector3& from, const btVector3& direction, float maxDistance, float& distance,
              btVector3& normal) {
    const btVector3 to = from + direction * maxDistance;
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to),
                                    const_cast<btCollisionObject*>(&object), &shape, t, result);
    if (!result.hasHit()) return false;
    distance = result.m_closestHitFraction * maxDistance;
    normal = result.m_hitNormalWorld.dot(direction) > 0 ? -result.m_hitNormalWorld : result.m_hitNormalWorld;
    return true;
}

struct RayCallback : btBroadphaseRayCallback {
    RayCallback(const btVector3& from, const btVector3& direction, float maxDistance, std::uint32_t mask,
                const btCollisionObject* ignore, std::vector<detail::RayHit>* all)
        : from(from), direction(direction), maxDistance(maxDistance), mask(mask), ignore(ignore), all(all) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        consider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    void consider(const btCollisionObject* object) {
        if (object == ignore) return;
        const detail::PhysicsObject* link = detail::linkOf(object);
        if (!link || link->parts.empty()) return;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& t = object->getWorldTransform();
        if (!shape->isCompound()) {
            test(*object, *link, 0, *shape, t);
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes() && i < static_cast<int>(link->parts.size()); ++i)
            test(*object, *link, i, *compound->getChildShape(i), t * compound->getChildTransform(i));
    }

    void test(const btCollisionObject& object, const detail::PhysicsObject& link, int part,
              const btCollisionShape& shape, const btTransform& t) {
        Collider* collider = link.parts[static_cast<std::size_t>(part)];
        if (!((mask >> static_cast<unsigned>(collider->gameObject().layer() & 31)) & 1u)) return;
        const float limit = all ? maxDistance : std::min(maxDistance, found ? best.distance : maxDistance);
        float distance = 0.0f;
        btVector3 normal;
        if (!detail::rayShape(object, shape, t, from, direction, limit, distance, normal)) return;
        detail::RayHit h{&object, collider, link.body, from + direction * distance, normal, distance};
        if (all) {
            all->push_back(h);
        } else if (!found || distance < best.distance) {
            best = h;
            found = true;
        }
    }

    btVector3 from;
    btVector3 direction;
    float maxDistance;
    std::uint32_t mask;
    const btCollisionObject* ignore;
    std::vector<detail::RayHit>* all;
    detail::RayHit best;
    bool found = false;
};

}  // namespace

namespace detail {

bool rayShape(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& t,
              const btVector3& from, const btVector3& direction, float maxDistance, float& distance,
              btVector3& normal) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return rayBox(static_cast<const btBoxShape&>(shape), t, from, direction, maxDistance, distance,
                          normal);
        case STATIC_PLANE_PROXYTYPE:
            return rayPlane(static_cast<const btStaticPlaneShape&>(shape), t, from, direction, maxDistance,
                            distance, normal);
        default:
            return rayOther(object, shape, t, from, direction, maxDistance, distance, normal);
    }
}

void gatherCandidates(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      const btCollisionObject* ignore, std::vector<const btCollisionObject*>& out) {
    out.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    static std::vector<const btDbvtNode*> stack;  // kept between calls: the wheels ask every step
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.assign(1, tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const auto* object = static_cast<const btCollisionObject*>(
                static_cast<btBroadphaseProxy*>(node->data)->m_clientObject);
            if (object != ignore) out.push_back(object);
        }
    }
}

bool castRay(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
             std::uint32_t layerMask, const btCollisionObject* ignore, RayHit& hit) {
    RayCallback callback(from, direction, maxDistance, layerMask, ignore, nullptr);
    world.broadphase.rayTest(from, from + direction * maxDistance, callback);
    if (callback.found) hit = callback.best;
    return callback.found;
}

bool castRayAmong(const std::vector<const btCollisionObject*>& candidates, const btVector3& from,
                  const btVector3& direction, float maxDistance, std::uint32_t layerMask, RayHit& hit) {
    RayCallback callback(from, direction, maxDistance, layerMask, nullptr, nullptr);
    for (const btCollisionObject* object : candidates)
        callback.consider(object);
    if (callback.found) hit = callback.best;
    return callback.found;
}

void castRayAll(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
                std::uint32_t layerMask, std::vector<RayHit>& hits) {
    RayCallback callback(from, direction, maxDistance, layerMask, nullptr, &hits);
    world.broadphase.rayTest(from, from + direction * maxDistance, callback);
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

}  // namespace detail

}  // namespace engine
