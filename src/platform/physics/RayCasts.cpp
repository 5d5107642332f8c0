/*
 * Answers ray queries by two routes that share RayCallback for filtering and for keeping the
 * nearest hit or every hit. castRay and castRayAll walk the broadphase afresh for a single ray.
 * For a bundle of rays, gatherNearRays first collects the objects and mesh triangles round them,
 * and castRayAmong then tests each ray against that list alone, so the gathering must come first
 * and cover both ends of the rays. StillNearRays outlives a gathering, so still geometry is
 * reused, and clearOfMesh reads the same triangles. Scratch vectors are static, so gathering
 * belongs on one thread.
 */
#include "platform/physics/RayCasts.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"

// Rays walk Bullet's broadphase and test boxes and planes exactly here; anything else (meshes) goes
// through Bullet's own test, the wheels' against mesh triangles gathered once per car. A ray that starts
// inside a box or under a plane does not hit it.
namespace engine {

namespace {

// How far round a car's wheel rays its walk of the still objects reaches, so that the next few steps
// can reuse it.
constexpr float kStillMargin = 2.0f;
constexpr float kRayBoxPad = 0.01f;

// Cuts the ray, in the box's own space, against the three pairs of faces: it is inside the box
// from the latest entry to the earliest exit. With half size 1, a ray from x = -5 along +x enters
// at 4 and leaves at 6, so the distance is 4 and the normal -x. Distances count in lengths of the
// direction, which are world units only if it has length 1.
bool rayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& direction,
            float maxDistance, float& distance, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 o = t.invXform(from);
    // The transpose of a rotation is its inverse and keeps lengths, so a distance found in box
    // space holds in the world unchanged.
    const btVector3 d = t.getBasis().transpose() * direction;
    if (std::fabs(o.x()) <= half.x() && std::fabs(o.y()) <= half.y() && std::fabs(o.z()) <= half.z())
        return false;  // starts inside
    float enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing by its component
        // would give infinity or NaN. It either misses outright or leaves the decision to the
        // other axes.
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(o[i]) > half[i]) return false;
            continue;
        }
        const float t1 = (-half[i] - o[i]) / d[i];
        const float t2 = (half[i] - o[i]) / d[i];
        // The axis entered last is the face that is hit. On an exact tie, as at an edge, the lower
        // axis keeps it.
        if (std::min(t1, t2) > enter) enter = std::min(t1, t2), axis = i;
        exit = std::min(exit, std::max(t1, t2));
    }
    // No axis is set when the direction is zero. Entering after leaving means the ray passes
    // beside the box, and a negative entry means the box lies behind the origin.
    if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    distance = enter;
    normal = t.getBasis() * n;
    return true;
}

// Divides the height above the plane by the speed at which the ray closes in on it. From 3 above
// level ground, straight down closes at 1 and hits at 3; a slope of 45 degrees closes at about
// 0.707 and hits at about 4.24. The distance is written even when it turns out too long, so read
// it only after true.
bool rayPlane(const btStaticPlaneShape& plane, const btTransform& t, const btVector3& from,
              const btVector3& direction, float maxDistance, float& distance, btVector3& normal) {
    const btVector3 n = t.getBasis() * plane.getPlaneNormal();
    const btVector3 onPlane = t * (plane.getPlaneNormal() * plane.getPlaneConstant());
    const float height = n.dot(from - onPlane);
    const float closing = -n.dot(direction);
    // The small threshold keeps a nearly parallel ray from dividing by almost zero. An origin
    // exactly on the plane and heading down still hits, at distance 0.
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
    // Bullet reports the hit as a fraction of the segment: 0.25 of a 40 long ray is a distance of
    // 10.
    distance = result.m_closestHitFraction * maxDistance;
    // The normal is turned against the ray, so a surface struck from behind still reports the side
    // the ray came from.
    normal = result.m_hitNormalWorld.dot(direction) > 0 ? -result.m_hitNormalWorld : result.m_hitNormalWorld;
    return true;
}

// Bullet's own triangle test, over triangles gathered beforehand instead of a walk of the mesh's tree;
// the same maths as a ray cast at the whole mesh.
struct NearestTriangle : btTriangleRaycastCallback {
    NearestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    // Bullet keeps the returned fraction as the new limit and reports only triangles nearer than
    // it, so the last normal stored belongs to the nearest hit.
    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
        normal = hitNormal;
        found = true;
        return fraction;
    }
    btVector3 normal{0, 1, 0};
    bool found = false;
};

// Takes a flat list of corners in the mesh's space, three to a triangle, and count is the number
// of corners. The ray is moved into that space once, which is cheaper than moving every triangle
// out, and only the winning normal is turned back to the world.
bool rayTriangles(const btVector3* corners, int count, const btTransform& t, const btVector3& from,
                  const btVector3& direction, float maxDistance, float& distance, btVector3& normal) {
    const btTransform toLocal = t.inverse();
    NearestTriangle nearest(toLocal * from, toLocal * (from + direction * maxDistance));
    for (int i = 0; i + 2 < count; i += 3)
        nearest.processTriangle(const_cast<btVector3*>(corners + i), 0, i / 3);
    if (!nearest.found) return false;
    const btVector3 n = t.getBasis() * nearest.normal;
    distance = nearest.m_hitFraction * maxDistance;
    normal = n.dot(direction) > 0 ? -n : n;
    return true;
}

struct CornerCollector : btTriangleCallback {
    explicit CornerCollector(std::vector<btVector3>& corners) : corners(corners) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // Bullet lends the triangle just for this call, so its corners are copied out.
        corners.insert(corners.end(), triangle, triangle + 3);
    }
    std::vector<btVector3>& corners;
};

// With a null list it keeps the nearest hit in best; with a list it appends each hit, unsorted,
// and leaves found and best alone.
struct RayCallback : btBroadphaseRayCallback {
    RayCallback(const btVector3& from, const btVector3& direction, float maxDistance, std::uint32_t mask,
                const btCollisionObject* ignore, std::vector<detail::RayHit>* all)
        : from(from), direction(direction), maxDistance(maxDistance), mask(mask), ignore(ignore), all(all) {}

    // What the broadphase's walk needs; rays over gathered objects go without.
    void castOver(btDbvtBroadphase& broadphase) {
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge inverse in place of a division by zero; the signs tell
            // the walk which side of a box the ray meets first.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = maxDistance;
        broadphase.rayTest(from, from + direction * maxDistance, *this);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        consider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

    // The triangles of a mesh near the ray, when gathered beforehand (count < 0: not gathered).
    void consider(const btCollisionObject* object, const btVector3* corners = nullptr, int count = -1) {
        // Set anew for each object: the defaults put the count back to -1, so triangles gathered
        // for one mesh are never tested for the next object.
        nearCorners = corners;
        nearCount = count;
        if (object == ignore) return;
        const detail::PhysicsObject* link = detail::linkOf(object);
        // Without a link or parts there is no collider to name in a hit.
        if (!link || link->parts.empty()) return;
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& t = object->getWorldTransform();
        if (!shape->isCompound()) {
            test(*object, *link, 0, *shape, t);
            return;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // Child i of the compound belongs to parts[i], so both lists must keep the same order; the
        // double bound stops at the shorter one.
        for (int i = 0; i < compound->getNumChildShapes() && i < static_cast<int>(link->parts.size()); ++i)
            test(*object, *link, i, *compound->getChildShape(i), t * compound->getChildTransform(i));
    }

    void test(const btCollisionObject& object, const detail::PhysicsObject& link, int part,
              const btCollisionShape& shape, const btTransform& t) {
        Collider* collider = link.parts[static_cast<std::size_t>(part)];
        // The & 31 keeps the shift within the mask's 32 bits. Layer 5 with mask 0x20 shifts down
        // to 1 and passes; with mask 0x10 it gives 0 and is skipped.
        if (!((mask >> static_cast<unsigned>(collider->gameObject().layer() & 31)) & 1u)) return;
        // When only the nearest hit counts, the best so far shortens the ray for later shapes, so
        // farther ones drop out inside their own tests.
        const float limit = all ? maxDistance : std::min(maxDistance, found ? best.distance : maxDistance);
        float distance = 0.0f;
        btVector3 normal;
        const bool hit =
            nearCount >= 0 ? rayTriangles(nearCorners, nearCount, t, from, direction, limit, distance, normal)
                           : detail::rayShape(object, shape, t, from, direction, limit, distance, normal);
        if (!hit) return;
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
    const btVector3* nearCorners = nullptr;
    int nearCount = -1;
};

// Appends the objects of one of the broadphase's trees whose boxes overlap the box.
void walkTree(const btDbvt& tree, const btVector3& min, const btVector3& max, const btCollisionObject* ignore,
              std::vector<const btCollisionObject*>& out) {
    // An empty tree has no root, and the loop below would dereference it.
    if (!tree.m_root) return;
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    static std::vector<const btDbvtNode*> stack;  // kept between calls: the wheels ask every step
    stack.assign(1, tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        // A node's box encloses those of its children, so a miss here rules out the whole branch.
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

bool contains(const btVector3& outerLow, const btVector3& outerHigh, const btVector3& low,
              const btVector3& high) {
    return outerLow.x() <= low.x() && outerLow.y() <= low.y() && outerLow.z() <= low.z() &&
           high.x() <= outerHigh.x() && high.y() <= outerHigh.y() && high.z() <= outerHigh.z();
}

bool overlaps(const btBroadphaseProxy& proxy, const btVector3& low, const btVector3& high) {
    return proxy.m_aabbMin.x() <= high.x() && low.x() <= proxy.m_aabbMax.x() &&
           proxy.m_aabbMin.y() <= high.y() && low.y() <= proxy.m_aabbMax.y() &&
           proxy.m_aabbMin.z() <= high.z() && low.z() <= proxy.m_aabbMax.z();
}

// Appends the triangles of a mesh in the box round the points (world), in the mesh's space.
void meshTriangles(const btCollisionObject& mesh, const btVector3* points, int count,
                   std::vector<btVector3>& corners) {
    const btTransform toLocal = mesh.getWorldTransform().inverse();
    btVector3 low = toLocal * points[0], high = low;
    for (int i = 1; i < count; ++i) {
        const btVector3 local = toLocal * points[i];
        low.setMin(local), high.setMax(local);
    }
    CornerCollector collector(corners);
    static_cast<const btConcaveShape*>(mesh.getCollisionShape())->processAllTriangles(&collector, low, high);
}

// Guards the cast in meshTriangles. A mesh inside a compound answers false, so it is tested
// through Bullet child by child.
bool isMesh(const btCollisionObject& object) {
    return object.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// Refills the cache for the box widened by the margin. Triangle t has its corners in mesh space at
// 3t to 3t + 2 and its world box at 2t and 2t + 1, so corners and bounds must grow together.
// Taking the boxes to the world here spares later steps that work, and holds as long as the mesh
// stays put.
void rebuildStill(const btDbvt& tree, const btVector3& low, const btVector3& high,
                  const btCollisionObject* ignore, std::uint64_t generation, detail::StillNearRays& still) {
    const btVector3 margin(kStillMargin, kStillMargin, kStillMargin);
    still.low = low - margin;
    still.high = high + margin;
    still.generation = generation;
    still.leaves = tree.m_leaves;
    still.objects.clear();
    still.corners.clear();
    still.bounds.clear();
    static std::vector<const btCollisionObject*> found;
    found.clear();
    walkTree(tree, still.low, still.high, ignore, found);
    btVector3 box[8];
    // The bits of i choose low or high on each axis: 5, binary 101, is high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        box[i] = btVector3(i & 1 ? still.high.x() : still.low.x(), i & 2 ? still.high.y() : still.low.y(),
                           i & 4 ? still.high.z() : still.low.z());
    for (const btCollisionObject* object : found) {
        if (!isMesh(*object)) {
            still.objects.push_back({object, 0, -1});
            continue;
        }
        const std::size_t first = still.corners.size();
        meshTriangles(*object, box, 8, still.corners);
        const btTransform& t = object->getWorldTransform();
        for (std::size_t i = first; i < still.corners.size(); i += 3) {
            btVector3 a = t * still.corners[i], b = a;
            for (std::size_t j = i + 1; j < i + 3; ++j) {
                const btVector3 corner = t * still.corners[j];
                a.setMin(corner), b.setMax(corner);
            }
            still.bounds.push_back(a);
            still.bounds.push_back(b);
        }
        // Corner indices become triangle indices: corners 12 to 29 are stored as first triangle 4,
        // count 6. A mesh with no triangle in the box is listed with count 0, which lets
        // clearOfMesh call it clear.
        still.objects.push_back(
            {object, static_cast<int>(first / 3), static_cast<int>((still.corners.size() - first) / 3)});
    }
}

bool boxesMeet(const btVector3& lowA, const btVector3& highA, const btVector3& lowB, const btVector3& highB) {
    return lowA.x() <= highB.x() && lowB.x() <= highA.x() && lowA.y() <= highB.y() && lowB.y() <= highA.y() &&
           lowA.z() <= highB.z() && lowB.z() <= highA.z();
}

// The still objects near the rays: from the car's last walk of the tree of still objects while the rays
// are inside the box it covered and the tree has not changed since, else from a new walk over a larger
// box. Of meshes, only the triangles whose boxes meet the rays' box.
void gatherStill(const btDbvt& tree, btVector3 low, btVector3 high, const btCollisionObject* ignore,
                 std::uint64_t generation, detail::StillNearRays& still, detail::NearRays& near) {
    // The car's own box goes in too, so that its body's narrow phase can go by the same triangles.
    btVector3 reachLow = low, reachHigh = high;
    if (const btBroadphaseProxy* own = ignore ? ignore->getBroadphaseHandle() : nullptr) {
        reachLow.setMin(own->m_aabbMin);
        reachHigh.setMax(own->m_aabbMax);
    }
    // The margin is what makes reuse likely: a reach of x 10 to 12 is walked as 8 to 14, so moving
    // 1.5 along stays inside and moving 2.5 forces a new walk. The leaf count shows objects
    // entering or leaving the tree; a change that keeps the count must come with a new generation.
    if (still.generation != generation || still.leaves != tree.m_leaves ||
        !contains(still.low, still.high, reachLow, reachHigh))
        rebuildStill(tree, reachLow, reachHigh, ignore, generation, still);
    // Either way the cache now covers the reach, and clearOfMesh answers from it only while this
    // is set.
    still.fresh = true;
    // A little round the rays, so that no rounding of the triangles' boxes leaves out one a ray touches.
    const btVector3 pad(kRayBoxPad, kRayBoxPad, kRayBoxPad);
    low -= pad;
    high += pad;
    for (const detail::StillNearRays::Still& s : still.objects) {
        // The cache spans more than the rays do, so other shapes are checked again by their
        // current broadphase box.
        if (s.triangles < 0) {
            if (overlaps(*s.object->getBroadphaseHandle(), low, high))
                near.candidates.push_back({s.object, 0, -1});
            continue;
        }
        const int first = static_cast<int>(near.corners.size());
        for (int i = s.firstTriangle; i < s.firstTriangle + s.triangles; ++i) {
            const auto t = static_cast<std::size_t>(i);
            if (!boxesMeet(still.bounds[2 * t], still.bounds[2 * t + 1], low, high)) continue;
            near.corners.insert(near.corners.end(),
                                still.corners.begin() + static_cast<std::ptrdiff_t>(3 * t),
                                still.corners.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
        }
        const int count = static_cast<int>(near.corners.size()) - first;
        // Candidates count corners where the cache counts triangles. A mesh with none near the
        // rays is dropped, as it could not be hit.
        if (count > 0) near.candidates.push_back({s.object, first, count});
    }
}

}  // namespace

namespace detail {

// The shape type decides the cast as well as the test. Distance and normal mean something only
// when this returns true.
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
    // An object's leaf sits in one of the two trees at a time, so visiting both lists it once.
    for (const btDbvt& tree : broadphase.m_sets)
        walkTree(tree, min, max, ignore, out);
}

bool castRay(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
             std::uint32_t layerMask, const btCollisionObject* ignore, RayHit& hit) {
    RayCallback callback(from, direction, maxDistance, layerMask, ignore, nullptr);
    callback.castOver(world.broadphase);
    // A miss leaves the caller's hit untouched.
    if (callback.found) hit = callback.best;
    return callback.found;
}

// The ends must hold the starts of the rays as well as their far points, because the box is drawn
// round these points alone. The lists are cleared first even when there are no rays, so no
// candidate of an earlier gathering survives.
void gatherNearRays(btDbvtBroadphase& broadphase, const std::vector<btVector3>& ends,
                    const btCollisionObject* ignore, std::uint64_t stillGeneration, StillNearRays& still,
                    NearRays& near) {
    near.candidates.clear();
    near.corners.clear();
    if (ends.empty()) return;
    btVector3 low = ends.front(), high = ends.front();
    for (const btVector3& end : ends)
        low.setMin(end), high.setMax(end);
    gatherStill(broadphase.m_sets[1], low, high, ignore, stillGeneration, still, near);
    // Objects on the move, and statics not yet filed among the still ones.
    near.objects.clear();
    walkTree(broadphase.m_sets[0], low, high, ignore, near.objects);
    for (const btCollisionObject* object : near.objects) {
        if (!isMesh(*object)) {
            near.candidates.push_back({object, 0, -1});
            continue;
        }
        const int first = static_cast<int>(near.corners.size());
        // Triangles of these meshes are fetched again on each call, since a mesh that moves would
        // make stored world boxes wrong.
        meshTriangles(*object, ends.data(), static_cast<int>(ends.size()), near.corners);
        const int count = static_cast<int>(near.corners.size()) - first;
        if (count > 0) near.candidates.push_back({object, first, count});
    }
}

// True means that no triangle's world box meets the given box; false can also mean that the cache
// does not know. The object must be a mesh, since other shapes are listed without triangles to
// check.
bool clearOfMesh(const StillNearRays& still, const btCollisionObject& mesh, const btVector3& low,
                 const btVector3& high) {
    // Beyond the box the cache covered, triangles were never collected, so their absence would
    // prove nothing.
    if (!still.fresh || !contains(still.low, still.high, low, high)) return false;
    for (const StillNearRays::Still& s : still.objects) {
        if (s.object != &mesh) continue;
        for (int i = s.firstTriangle; i < s.firstTriangle + s.triangles; ++i) {
            const auto t = static_cast<std::size_t>(i);
            if (boxesMeet(still.bounds[2 * t], still.bounds[2 * t + 1], low, high)) return false;
        }
        return true;
    }
    // A mesh missing from the list may still be in the tree of moving objects, so it is not
    // reported as clear.
    return false;
}

bool castRayAmong(const NearRays& near, const btVector3& from, const btVector3& direction, float maxDistance,
                  std::uint32_t layerMask, RayHit& hit) {
    // Nothing needs ignoring here, because the gathering already left that object out.
    RayCallback callback(from, direction, maxDistance, layerMask, nullptr, nullptr);
    for (const NearRays::Candidate& candidate : near.candidates)
        callback.consider(candidate.object, near.corners.data() + candidate.firstCorner, candidate.corners);
    if (callback.found) hit = callback.best;
    return callback.found;
}

void castRayAll(WorldState& world, const btVector3& from, const btVector3& direction, float maxDistance,
                std::uint32_t layerMask, std::vector<RayHit>& hits) {
    RayCallback callback(from, direction, maxDistance, layerMask, nullptr, &hits);
    callback.castOver(world.broadphase);
    // The walk finds objects in tree order, so the hits are sorted afterwards. Hits already in the
    // vector are kept and sorted in with the new ones; equal distances come in no fixed order.
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

}  // namespace detail

}  // namespace engine
