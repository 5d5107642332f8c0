/*
 * Checks the pool of traffic cars in two states: as built, inactive and kinematic, and as
 * simulated, either driving in the city or parked as a copy. The first tests read the structure of
 * the pool without running time: parts, tags, shared meshes and materials. The last two activate
 * cars, let a second pass and then read their poses, brakes and bodies. Mesh pointers collected in
 * sets show what is shared, since equal pointers count once.
 */
#include "scenes/TrafficPool.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/TrafficFixture.hpp"

namespace {

using engine::GameObject;
using engine::Transform;
using game::CarAISystem;

class TrafficPoolTest : public testing_support::TrafficFixture {
  protected:
    static void flatGroundForPool() { GameObject::create("Ground").addComponent<engine::PlaneCollider>(); }
};

// Visits the root first and then everything below it, depth first. It walks the transforms, so the
// parts of an inactive car are reached as well.
void eachObject(Transform& root, const std::function<void(GameObject&)>& visit) {
    visit(root.gameObject());
    for (Transform* below : root.children())
        eachObject(*below, visit);
}

TEST_F(TrafficPoolTest, BuildsInactiveKinematicTaggedCarsOfSeveralStylesUnderTheHolder) {
    const std::vector<engine::Ref<GameObject>> pool = scenes::buildTrafficPool(10);
    ASSERT_EQ(pool.size(), 10u);
    GameObject* holder = GameObject::find("AICars");
    ASSERT_TRUE(holder);
    // Holds one entry for each different body mesh. Ten cars must yield at least four, so styles
    // may repeat but not dominate the pool.
    std::set<const engine::Mesh*> bodies;
    for (const auto& car : pool) {
        ASSERT_TRUE(car);
        EXPECT_EQ(car->transform().parent(), &holder->transform());
        EXPECT_FALSE(car->activeSelf());
        EXPECT_TRUE(car->getComponent<engine::Rigidbody>()->isKinematic());
        eachObject(car->transform(),
                   [](GameObject& object) { EXPECT_TRUE(object.compareTag("AICar")) << object.name(); });
        const CarAISystem& driver = *car->getComponent<CarAISystem>();
        EXPECT_GT(driver.MaxSpeed, 0.0f);
        EXPECT_GT(driver.EngineTorque, 0.0f);
        // Each ray must hang directly under the car, which also puts its local position in the
        // same space as the box centre used further down.
        for (const auto* ray : {&driver.rays.FL, &driver.rays.FM, &driver.rays.FR})
            EXPECT_TRUE(*ray && (*ray)->parent() == &car->transform());
        ASSERT_TRUE(driver.centerOfMass && driver.body);
        const auto* paint = driver.body->getComponent<engine::MeshRenderer>();
        ASSERT_TRUE(paint && paint->mesh);
        bodies.insert(paint->mesh.get());
        // Every wheel's model is posed from the physics and drawn.
        for (const game::Wheel* wheel : const_cast<game::Wheels&>(driver.wheels).all()) {
            ASSERT_TRUE(wheel->wheelCollider);
            // The drawn model is the first child of the wheel collider's object, and the later
            // tests rely on the same order.
            const Transform* model = wheel->wheelCollider->transform().child(0);
            ASSERT_TRUE(model && model->gameObject().getComponent<engine::MeshRenderer>());
        }
        // The middle ray starts inside the car's own box, so it never sees the car itself.
        const auto* box = car->getComponent<engine::BoxCollider>();
        // Measured from the box's centre, the ray's start must be within half the size on each
        // axis: for a box 4 long, less than 2 ahead or behind.
        const engine::Vec3 ray = driver.rays.FM->localPosition() - box->center();
        EXPECT_LT(std::abs(ray.z), box->size().z * 0.5f);
        EXPECT_LT(std::abs(ray.y), box->size().y * 0.5f);
    }
    EXPECT_GE(bodies.size(), 4u);
}

TEST_F(TrafficPoolTest, CarsOfOneStyleShareTheirMeshesSoTheyDrawTogether) {
    // Twelve cars over five styles make repeats certain, so the sharing is really put to the test.
    const std::vector<engine::Ref<GameObject>> pool = scenes::buildTrafficPool(12);
    std::set<const engine::Mesh*> meshes;
    std::size_t renderers = 0;
    for (const auto& car : pool)
        for (const auto* renderer : car->getComponentsInChildren<engine::MeshRenderer>(true)) {
            meshes.insert(renderer->mesh.get());
            ++renderers;
        }
    // Five styles of five parts each and one wheel of tyre and rim, however many cars there are.
    EXPECT_LE(meshes.size(), 5u * 5u + 2u);
    // More than 96 renderers against at most 27 meshes rules out a low mesh count that comes from
    // cars with few parts.
    EXPECT_GT(renderers, 12u * 8u);
}

// A traffic car is made of what the player's is: paint, glass, glowing lamps, rubber and chrome wheels.
TEST_F(TrafficPoolTest, ATrafficCarIsMadeOfTheMaterialsOfThePlayersCar) {
    const std::vector<engine::Ref<GameObject>> pool = scenes::buildTrafficPool(1);
    const struct {
        const char* part;
        engine::Material material;
    } parts[] = {{"Body", engine::Material::Paint},
                 {"Glass", engine::Material::Glass},
                 {"Trim", engine::Material::Matte},
                 {"HeadLamps", engine::Material::Glow},
                 {"TailLamps", engine::Material::Glow}};
    for (const auto& [part, material] : parts) {
        const Transform* found = pool.front()->transform().find(part);
        ASSERT_TRUE(found) << part;
        EXPECT_EQ(found->gameObject().getComponent<engine::MeshRenderer>()->material, material) << part;
    }
    // The first wheel stands for the rest: its model is the tyre, and the rim is a child of that
    // model.
    const game::Wheel& wheel = *pool.front()->getComponent<CarAISystem>()->wheels.all().front();
    const Transform& model = *wheel.wheelCollider->transform().child(0);
    EXPECT_EQ(model.gameObject().getComponent<engine::MeshRenderer>()->material, engine::Material::Rubber);
    EXPECT_EQ(model.find("Rim")->gameObject().getComponent<engine::MeshRenderer>()->material,
              engine::Material::Chrome);
}

// Brought to life in the city, each car stands on a start point of its own, in a colour of its own,
// and rests on its wheels at the height it was built at.
TEST_F(TrafficPoolTest, CityCarsStartOnTheirOwnStartPointsInTheirOwnColoursAtRoadHeight) {
    // The order matters: the kind of play and the city with its start points have to exist before
    // the cars are brought to life.
    playing(game::LevelType::FreeRide);
    buildCity();
    const std::vector<CarAISystem*> cars = bringToLife(8);
    // The heights are noted before any time passes, so the check after a second shows whether a
    // car sank or was pushed up on its wheels.
    std::vector<float> built;
    for (const CarAISystem* car : cars)
        built.push_back(car->transform().position().y);
    seconds(1.0f);
    std::set<std::pair<float, float>> places;
    std::set<float> reds;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const CarAISystem& car = *cars[i];
        EXPECT_TRUE(car.waypoint) << car.name();
        const engine::Vec3 at = car.transform().position();
        // Positions are rounded to whole units, so two cars on the same spot fall into one entry
        // and leave the set smaller than the number of cars.
        places.insert({std::round(at.x), std::round(at.z)});
        // Red alone stands for the colour. Two colours that differ only in green or blue would
        // count as one, which makes this stricter than comparing whole colours.
        reds.insert(car.body->getComponent<engine::MeshRenderer>()->color.r);
        EXPECT_NEAR(at.y, built[i], 0.05f) << car.name();
        // An upward component above 0.99 allows a lean of about 8 degrees.
        EXPECT_GT(car.transform().up().y, 0.99f);
    }
    EXPECT_EQ(places.size(), cars.size());
    EXPECT_EQ(reds.size(), cars.size());
}

// The parking task stands copies of pool cars in its lot: each copy drives its own wheels and rays,
// stands braked and is simulated.
TEST_F(TrafficPoolTest, AParkedCopyOfAPoolCarHoldsItsOwnPartsAndStandsBraked) {
    flatGroundForPool();
    const std::vector<engine::Ref<GameObject>> pool = scenes::buildTrafficPool(1);
    // The copy keeps the height the pool car was built at and is moved aside only in x and z.
    GameObject& copy = GameObject::instantiate(
        *pool.front(), {5.0f, pool.front()->transform().position().y, 5.0f}, engine::Quat::identity());
    auto& parked = *copy.getComponent<CarAISystem>();
    copy.setActive(true);
    // Set after activation but before the first step, so the whole second is simulated with the
    // car parked.
    parked.parked = true;
    seconds(1.0f);
    // A copy whose references still pointed at the original's parts would pass a null check; being
    // below the copy is what proves they were carried over.
    for (const auto* part : {&parked.rays.FM, &parked.rays.FL, &parked.rays.FR, &parked.centerOfMass})
        EXPECT_TRUE((*part)->isChildOf(copy.transform()));
    EXPECT_TRUE(parked.body->transform().isChildOf(copy.transform()));
    for (game::Wheel* wheel : parked.wheels.all()) {
        EXPECT_TRUE(wheel->wheelCollider->transform().isChildOf(copy.transform()));
        // Only the two front wheels hold the parked brake; the rear ones must stay at zero.
        EXPECT_FLOAT_EQ(
            wheel->wheelCollider->brakeTorque(),
            wheel == &parked.wheels.frontWheels.FrontLeft || wheel == &parked.wheels.frontWheels.FrontRight
                ? CarAISystem::kParkedBrake
                : 0.0f);
    }
    // The pool car it was copied from is kinematic, so this shows that the activated copy has been
    // handed over to the physics.
    EXPECT_FALSE(parked.myRb->isKinematic());
    EXPECT_EQ(parked.myRb.get(), copy.getComponent<engine::Rigidbody>());
    EXPECT_LT(parked.getSpeedWithoutClamp(), 0.5f);
    // Activating the copy must leave its source inactive in the pool.
    EXPECT_FALSE(pool.front()->activeSelf());
}

}  // namespace
