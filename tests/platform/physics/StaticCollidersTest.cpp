/*
 * Checks how colliders without a body behave: they cost no pair tests among themselves, yet still
 * meet moving bodies and follow changes to their transform, parent and layer. Most tests start
 * from a row of touching crates, then read the collision logs or Bullet's own pair and contact
 * counts.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.hpp"
#include "platform/physics/PhysicsInternals.hpp"

namespace engine {
namespace {

using testing_support::CollisionLog;

class StaticColliders : public testing_support::PhysicsFixture {
  protected:
    // Crates standing on the ground and touching each other, none with a body.
    void standingCrates() {
        ground().addComponent<CollisionLog>();
        for (int i = 0; i < 4; ++i) {
            // Crates 1 m wide and 1 m apart share their side faces and stand exactly on the plane,
            // so pairs would appear if statics were tested against each other.
            GameObject& crate = box("Crate", {static_cast<float>(i), 0.5f, 0}, {1, 1, 1}, 0.0f);
            crate.setTag("Crate");
            logs.push_back(&crate.addComponent<CollisionLog>());
        }
    }

    // Bullet holds a contact manifold for a pair its narrow phase handles, so zero means none
    // reached it.
    int manifolds() { return physics().state().dispatcher.getNumManifolds(); }

    std::vector<CollisionLog*> logs;
};

TEST_F(StaticColliders, StaticPairsAreNeverTestedOrReported) {
    standingCrates();
    seconds(0.5f);
    EXPECT_EQ(manifolds(), 0);
    // Zero here shows the pairs are dropped already in the broad phase.
    EXPECT_EQ(physics().state().broadphase.getOverlappingPairCache()->getNumOverlappingPairs(), 0);
    for (const CollisionLog* log : logs)
        EXPECT_TRUE(log->tags.empty());
}

TEST_F(StaticColliders, ABodyLandingOnAStaticCrateIsStillReportedToBoth) {
    standingCrates();
    // The parcel covers x -0.25 to 0.25, within the first crate, so only logs.front() should hear
    // of it. It rests at 1 + 0.25 = 1.25.
    GameObject& parcel = box("Parcel", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
    parcel.setTag("Parcel");
    auto& parcelLog = parcel.addComponent<CollisionLog>();
    seconds(1.5f);
    EXPECT_EQ(parcelLog.tags, std::vector<std::string>{"Crate"});
    EXPECT_EQ(logs.front()->tags, std::vector<std::string>{"Parcel"});
    EXPECT_NEAR(parcel.transform().position().y, 1.25f, 0.05f) << "it rests on the crate";
}

TEST_F(StaticColliders, ABodyAtRestAmongStaticsFallsAsleep) {
    standingCrates();
    GameObject& parcel = box("Parcel", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, 2.0f);
    seconds(5.0f);
    EXPECT_TRUE(parcel.getComponent<Rigidbody>()->isSleeping());
}

TEST_F(StaticColliders, MovingAStaticOrItsParentOrItsLayerMovesItInTheWorld) {
    GameObject& shelf = GameObject::create("Shelf");
    GameObject& crate = box("Crate", {0, 0, 0}, {1, 1, 1}, 0.0f);
    crate.transform().setParent(&shelf.transform(), false);
    auto hitAt = [](Vec3 above) { return physics().raycast(above, Vec3::down()).has_value(); };
    seconds(0.02f);
    EXPECT_TRUE(hitAt({0, 10, 0}));
    shelf.transform().setPosition({5, 0, 0});
    seconds(0.02f);
    EXPECT_FALSE(hitAt({0, 10, 0})) << "its parent moved it away";
    EXPECT_TRUE(hitAt({5, 10, 0}));
    // Local z 3 under a shelf at x 5 puts the crate at (5, 0, 3) in the world.
    crate.transform().setLocalPosition({0, 0, 3});
    seconds(0.02f);
    EXPECT_TRUE(hitAt({5, 10, 3})) << "moved by its own transform";

    physics().setLayerCollision(0, 6, false);
    seconds(0.02f);
    // The layer changes while the crate is already in the world, so its collision filter has to be
    // renewed. With the old one the parcel would stop at 0.75 instead of falling past -1.
    crate.setLayer(6);
    GameObject& parcel = box("Parcel", {5, 2, 3}, {0.5f, 0.5f, 0.5f}, 2.0f);
    seconds(1.0f);
    EXPECT_LT(parcel.transform().position().y, -1.0f) << "on a layer the parcel passes through";
}

}  // namespace
}  // namespace engine
