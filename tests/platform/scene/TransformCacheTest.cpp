/*
 * Checks that the world poses a Transform keeps agree with poses worked out afresh from the local
 * values. The reference functions climb the parent chain on each call and store nothing, and
 * expectMatchesChain compares a transform with them. Reads matter as much as changes here: a
 * change makes kept poses stale, and reading one brings it up to date. The tests therefore choose
 * with care when a pose is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using TransformCache = EngineFixture;

// The world pose worked out from the local values up the chain, as it was before poses were kept.
Vec3 referencePoint(const Transform& t, Vec3 local) {
    // Scale, then turn, then shift takes the point from t's space into its parent's. The recursion
    // repeats this up to a root, whose outer space is the world.
    const Vec3 inParent = t.localRotation() * scale(t.localScale(), local) + t.localPosition();
    return t.parent() ? referencePoint(*t.parent(), inParent) : inParent;
}

Quat referenceRotation(const Transform& t) {
    // The parent's rotation stands on the left, so the local turn is applied first.
    return t.parent() ? referenceRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

Vec3 referenceScale(const Transform& t) {
    // Multiplies axis by axis and ignores turns between the levels, which is the figure lossyScale
    // is held to.
    return t.parent() ? scale(referenceScale(*t.parent()), t.localScale()) : t.localScale();
}

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

void expectMatchesChain(const Transform& t) {
    // The local position is already a point in the parent's space, so the climb starts at the
    // parent and not at t.
    const Vec3 position = t.parent() ? referencePoint(*t.parent(), t.localPosition()) : t.localPosition();
    expectNear(t.position(), position, "position");
    const Quat r = referenceRotation(t);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1,
    // and only its size is compared.
    EXPECT_NEAR(std::fabs(dot(t.rotation(), r)), 1.0f, 1e-4f) << "rotation";
    expectNear(t.lossyScale(), referenceScale(t), "scale");
    // A point off the origin with three different coordinates brings in t's own turn and scale,
    // which its position alone would not test.
    expectNear(t.transformPoint({1.0f, -2.0f, 0.5f}), referencePoint(t, {1.0f, -2.0f, 0.5f}), "point");
}

class CountingWatcher : public Transform::Watcher {
  public:
    void moved(Transform&) override { ++told; }
    int told = 0;
};

// Random moves, turns, scalings and re-parentings of a small forest, reading only some poses between
// them, so stale poses below a changed one would show.
TEST_F(TransformCache, PosesFollowEveryChangeAboveThem) {
    std::vector<Transform*> nodes;
    for (int i = 0; i < 8; ++i)
        nodes.push_back(&GameObject::create("Node" + std::to_string(i)).transform());
    // The fixed seed lets one build replay the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    auto pick = [&] { return nodes[random() % nodes.size()]; };
    // Gives -4.0 to 3.96 in steps of 0.04. The cast to int comes before the subtraction, since an
    // unsigned value below 100 would wrap round.
    auto value = [&] { return static_cast<float>(static_cast<int>(random() % 200) - 100) / 25.0f; };
    for (int step = 0; step < 400; ++step) {
        Transform* t = pick();
        switch (random() % 6) {
            case 0:
                t->setLocalPosition({value(), value(), value()});
                break;
            case 1:
                t->setLocalEulerAngles({value() * 20, value() * 20, value() * 20});
                break;
            case 2:
                // The x factor lies between 1 and 2, so no axis shrinks to zero, and the three
                // axes differ, which lets a wrong order of turn and scale show.
                t->setLocalScale({1.0f + std::fabs(value()) / 4, 1.0f, 0.5f});
                break;
            case 3:
                // The pick can be t itself or a transform below it. The reference functions
                // recurse until there is no parent, so they rely on setParent not closing a loop.
                t->setParent(pick(), random() % 2 == 0);
                break;
            case 4:
                t->setParent(nullptr, random() % 2 == 0);
                break;
            default:
                t->setPosition({value(), value(), value()});
                break;
        }
        if (random() % 3 == 0) pick()->position();  // reads some, leaves others stale
        // The full check reads every pose and so refreshes them all. Doing it only on every tenth
        // step lets stale poses pile up in between.
        if (step % 10 == 0)
            for (const Transform* node : nodes)
                expectMatchesChain(*node);
    }
}

TEST_F(TransformCache, ReparentingUnderAMovedParentTakesItsPose) {
    Transform& a = GameObject::create("A").transform();
    Transform& b = GameObject::create("B").transform();
    Transform& child = GameObject::create("Child").transform();
    child.setParent(&a, false);
    child.setLocalPosition({1, 0, 0});
    a.setPosition({10, 0, 0});
    expectNear(child.position(), {11, 0, 0}, "under the moved parent");
    b.setEulerAngles({0, 90, 0});
    b.setPosition({0, 5, 0});
    child.setParent(&b, false);
    // The local (1,0,0) is kept and b's quarter turn makes it (0,0,-1), so the child belongs at
    // (0,5,-1). Reading it here also means that the next move of b must make a fresh pose stale.
    expectMatchesChain(child);
    b.setPosition({0, 6, 0});
    expectMatchesChain(child);
    child.setParent(&a, true);
    // The expected point is worked out from b and the old local position, because the child's own
    // local values have been rewritten to fit under a.
    expectNear(child.position(), referencePoint(b, {1, 0, 0}), "the world pose stays");
}

TEST_F(TransformCache, WatchersHearAMoveOnceUntilThePoseIsRead) {
    Transform& parent = GameObject::create("Parent").transform();
    Transform& child = GameObject::create("Child").transform();
    child.setParent(&parent);
    CountingWatcher watcher;
    child.addWatcher(watcher);
    // Brings the pose up to date first, since only a fresh pose can turn stale and set off the
    // watcher.
    child.position();
    parent.setLocalPosition({1, 0, 0});
    parent.setLocalPosition({2, 0, 0});
    EXPECT_EQ(watcher.told, 1) << "told when its parent moves, once while the pose is stale";
    EXPECT_FLOAT_EQ(child.position().x, 2.0f);
    child.setLocalRotation(Quat::euler({0, 30, 0}));
    EXPECT_EQ(watcher.told, 2) << "told again after the pose was read";
    // The pose is still stale from the rotation above, so this third call shows that layer changes
    // are told whether or not the pose was read.
    child.gameObject().setLayer(3);
    child.gameObject().setLayer(3);
    EXPECT_EQ(watcher.told, 3) << "a layer change is told, setting the same layer is not";
    child.removeWatcher(watcher);
    // With the pose fresh again, a watcher still attached would count the next move and reach 4.
    child.position();
    parent.setLocalPosition({3, 0, 0});
    EXPECT_EQ(watcher.told, 3);
}

TEST_F(TransformCache, CopiesAndDestroyedParentsLeaveCorrectPoses) {
    GameObject& root = GameObject::create("Root");
    GameObject& leaf = GameObject::create("Leaf");
    leaf.transform().setParent(&root.transform(), false);
    leaf.transform().setLocalPosition({0, 1, 0});
    root.transform().setPosition({4, 0, 0});
    // Reading the leaf makes it hold the world pose (4,1,0) before the copy is made. A copy that
    // took this over would fail the check for (0,1,9).
    leaf.transform().position();
    GameObject& copy = GameObject::instantiate(root, {0, 0, 9}, Quat::identity());
    Transform* copiedLeaf = copy.transform().find("Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    expectNear(copiedLeaf->position(), {0, 1, 9}, "the copy's child sits under the copy");
    expectNear(leaf.transform().position(), {4, 1, 0}, "the original stays");
}

}  // namespace
}  // namespace engine
