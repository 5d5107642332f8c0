/*
 * Covers the object tree: lookups by name, path, tag and component type, poses handed down from
 * parent to child, and cloning of a whole subtree. Each test builds a small tree, changes it and
 * reads the result back. None of them runs a frame, so whatever they check has to take effect
 * inside the call itself.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using Hierarchy = EngineFixture;

// Carries single references, a list of references and a plain number, so one clone can be checked
// for all three. references() shows each Ref field to the visitor; speed is no reference and is
// not shown, yet the clone test expects its value in the copy.
class Follower : public Component {
  public:
    Ref<Transform> target;
    Ref<GameObject> buddy;
    std::vector<Ref<Follower>> others;
    int speed = 0;
    void references(ReferenceVisitor& visit) override {
        visit(target, buddy);
        visit(others);
    }
};

class Marker : public Component {};

TEST_F(Hierarchy, FindsByNamePathAndTag) {
    GameObject& car = GameObject::create("Car");
    GameObject& body = GameObject::create("Body");
    GameObject& wheel = GameObject::create("FrontLeft");
    body.transform().setParent(&car.transform());
    wheel.transform().setParent(&body.transform());
    wheel.setTag("Wheel");

    EXPECT_EQ(GameObject::find("FrontLeft"), &wheel);
    EXPECT_EQ(car.transform().find("Body/FrontLeft"), &wheel.transform());
    EXPECT_EQ(car.transform().find("Body/Nothing"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Wheel"), &wheel);

    // Only Body is switched off. FrontLeft keeps its own active flag, but an inactive ancestor is
    // enough to hide it from find.
    body.setActive(false);
    EXPECT_EQ(GameObject::find("FrontLeft"), nullptr) << "find sees active objects only";
    EXPECT_EQ(car.transform().find("Body/FrontLeft"), &wheel.transform())
        << "a child path sees inactive ones";
}

TEST_F(Hierarchy, ComponentLookupsInChildrenAndParents) {
    GameObject& root = GameObject::create("root");
    GameObject& middle = GameObject::create("middle");
    GameObject& leaf = GameObject::create("leaf");
    middle.transform().setParent(&root.transform());
    leaf.transform().setParent(&middle.transform());
    // The leaf gets its marker before the root does, so finding the root's one first shows that
    // the search follows the tree and not the order of adding.
    auto& hiddenMarker = leaf.addComponent<Marker>();
    auto& rootMarker = root.addComponent<Marker>();

    EXPECT_EQ(root.getComponentInChildren<Marker>(), &rootMarker) << "self first";
    EXPECT_EQ(leaf.getComponentInParent<Marker>(), &hiddenMarker);
    EXPECT_EQ(middle.getComponentInParent<Marker>(), &rootMarker);
    leaf.setActive(false);
    // With the leaf inactive only the root's marker counts, which gives 1. Passing true takes in
    // inactive objects as well and gives 2.
    EXPECT_EQ(root.getComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::findObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(GameObject::findObjectOfType<Marker>(), &rootMarker);
}

TEST_F(Hierarchy, WorldAndLocalPosesFollowTheParent) {
    GameObject& parent = GameObject::create("parent");
    GameObject& child = GameObject::create("child");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    // false keeps the child's local values instead of its world pose, so the child takes on the
    // parent's position, turn and scale.
    child.transform().setParent(&parent.transform(), false);
    child.transform().setLocalPosition({0, 0, 1});

    // Scale applies first, (0,0,1) to (0,0,2), then the quarter turn to (2,0,0), then the parent's
    // position, which gives (12,0,0).
    Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 12, 1e-4);  // parent faces +x; one local unit forward, doubled
    EXPECT_NEAR(world.z, 0, 1e-4);
    Vec3 back = parent.transform().inverseTransformPoint(world);
    EXPECT_NEAR(back.z, 1, 1e-4);
    EXPECT_NEAR(child.transform().forward().x, 1, 1e-4);

    child.transform().setParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4);
    // No parent is left to supply the factor 2, so it must now sit in the child's own local scale.
    EXPECT_NEAR(child.transform().lossyScale().x, 2, 1e-4);
}

TEST_F(Hierarchy, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject& outside = GameObject::create("outside");
    GameObject& original = GameObject::create("car");
    GameObject& wheel = GameObject::create("wheel");
    wheel.transform().setParent(&original.transform());
    wheel.transform().setLocalPosition({1, 0, 2});
    // This follower's own references stay unset, so the clone meets empty ones too.
    auto& wheelFollower = wheel.addComponent<Follower>();
    auto& follower = original.addComponent<Follower>();
    follower.target = &wheel.transform();
    follower.buddy = &outside;
    follower.others = {&wheelFollower};
    follower.speed = 7;

    GameObject& copy = GameObject::instantiate(original);
    auto* copied = copy.getComponent<Follower>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copy.transform().find("wheel"), nullptr);
    EXPECT_EQ(copied->target.get(), copy.transform().find("wheel"));
    // List elements are remapped like single references: the entry must be the follower on the
    // copied wheel, not the one on the original wheel.
    EXPECT_EQ(copied->others[0].get(), copy.transform().find("wheel")->gameObject().getComponent<Follower>());
    EXPECT_EQ(copied->buddy.get(), &outside);
    EXPECT_EQ(copied->speed, 7);
    EXPECT_EQ(follower.target.get(), &wheel.transform()) << "the original is untouched";
    EXPECT_FLOAT_EQ(copy.transform().find("wheel")->localPosition().z, 2);
    EXPECT_TRUE(copy.activeInHierarchy());
}

TEST_F(Hierarchy, InstantiateWakesTheCopyWithCopiedFields) {
    // The start values tell the outcomes apart: seenInAwake stays -1 if awake did not run, becomes
    // 0 if it ran before the fields were copied, and 42 if it ran after.
    struct Probe : Component {
        int value = 0;
        int seenInAwake = -1;
        void awake() override { seenInAwake = value; }
    };
    GameObject& original = GameObject::create("template");
    // Deactivating before the component is added holds back its awake, so the template itself
    // stays asleep.
    original.setActive(false);
    original.addComponent<Probe>().value = 42;
    GameObject& copy = GameObject::instantiate(original);
    EXPECT_FALSE(copy.activeSelf()) << "an inactive template gives an inactive copy";
    copy.setActive(true);
    EXPECT_EQ(copy.getComponent<Probe>()->seenInAwake, 42);
}

}  // namespace
}  // namespace engine
