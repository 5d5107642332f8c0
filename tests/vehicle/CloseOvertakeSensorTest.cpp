#include "vehicle/CloseOvertakeSensor.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "traffic/HighwayFixture.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::CloseOvertakeSensor;

// The player car and a traffic car flying side by side at set speeds (no ground, no gravity), so that
// the speeds hold exactly while the side rays are cast by the car's own loop.
class CloseOvertakeSensorTest : public testing_support::HighwayFixture {
  protected:
    static constexpr float kAltitude = 20.0f;

    // `gap`: metres between the player's centre line and the traffic car's near side; `ahead`: how far
    // the traffic car's centre is in front of the player's.
    void fly(float playerKmh, float trafficKmh, float gap, float ahead, const char* tag = "AICar") {
        playerAt({0.0f, kAltitude, 0.0f});
        car->carConfig.gearType = game::GearTypes::Manuel;  // stays in top gear, whatever the speed
        for (int i = 0; i < 8; ++i)
            car->gearUpOrDown(game::CarMovement::GearUpDown::up);
        car->carRb->setUseGravity(false);
        car->carRb->setVelocity({0.0f, 0.0f, playerKmh / 3.6f});

        traffic = &GameObject::create("Traffic");
        traffic->setTag(tag);
        traffic->transform().setPosition({gap + kHalfWidth, kAltitude + 0.35f, ahead});
        auto& body = traffic->addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        traffic->addComponent<engine::BoxCollider>().setSize({kHalfWidth * 2.0f, 1.4f, 4.2f});
        body.setVelocity({0.0f, 0.0f, trafficKmh / 3.6f});

        sensor = &CloseOvertakeSensor::attach(*car);
        sensor->trafficSpeed = [this](const GameObject& object) -> std::optional<float> {
            if (reportedSpeed) return reportedSpeed;
            const auto* body = object.getComponentInParent<engine::Rigidbody>();
            if (!body) return std::nullopt;
            return body->velocity().magnitude() * 3.6f;
        };
        sensor->counted = [this] { ++count; };
    }

    static constexpr float kHalfWidth = 0.9f;
    GameObject* traffic = nullptr;
    CloseOvertakeSensor* sensor = nullptr;
    std::optional<float> reportedSpeed;
    int count = 0;
};

TEST_F(CloseOvertakeSensorTest, PassingCountsOnlyAtOneAndFifteenHundredthsOfTheTrafficCarsSpeed) {
    struct Case {
        float player;
        float trafficCar;
        int counted;
    };
    for (const Case c :
         {Case{114.0f, 100.0f, 0}, Case{116.0f, 100.0f, 1}, Case{70.0f, 60.0f, 1}, Case{68.0f, 60.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.player << " km/h past " << c.trafficCar << " km/h");
        fly(c.player, c.trafficCar, 1.2f, 6.0f);
        // Long enough to leave the traffic car behind.
        seconds(12.0f);
        EXPECT_LT(traffic->transform().position().z, car->transform().position().z - 6.0f) << "passed it";
        EXPECT_EQ(count, c.counted);
        GameObject::destroy(car->gameObject());
        GameObject::destroy(*traffic);
        GameObject::destroy(*cameraGroup);
        frames(1, kStep);
        count = 0;
    }
}

TEST_F(CloseOvertakeSensorTest, ACarThatStaysAlongsideCountsOnceAndAgainThreeSecondsLater) {
    reportedSpeed = 50.0f;  // as a traffic car's speed reads when it runs above its own limit
    fly(100.0f, 100.0f, 1.2f, -2.1f);
    seconds(0.1f);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(sensor->overtakeCars.size(), 1u);
    seconds(2.8f);
    EXPECT_EQ(count, 1);
    seconds(0.3f);
    EXPECT_EQ(count, 2) << "remembered for 3 s, then counted again";
}

TEST_F(CloseOvertakeSensorTest, TheRaysReachOneAndAHalfMetresFromTheCarsMiddle) {
    for (const float gap : {1.4f, 1.6f}) {
        fly(100.0f, 100.0f, gap, -2.1f);
        reportedSpeed = 50.0f;
        seconds(0.2f);
        EXPECT_EQ(count, gap < 1.5f ? 1 : 0) << gap;
        GameObject::destroy(car->gameObject());
        GameObject::destroy(*traffic);
        GameObject::destroy(*cameraGroup);
        frames(1, kStep);
        count = 0;
    }
}

TEST_F(CloseOvertakeSensorTest, OtherObjectsUnknownSpeedsAndStandingStillNeverCount) {
    fly(120.0f, 100.0f, 1.2f, 6.0f, "Untagged");
    seconds(8.0f);
    EXPECT_EQ(count, 0) << "no traffic car";

    traffic->setTag("AICar");
    sensor->trafficSpeed = [](const GameObject&) { return std::optional<float>(); };
    traffic->transform().setPosition(
        {2.1f, CloseOvertakeSensorTest::kAltitude + 0.35f, car->transform().position().z + 6.0f});
    seconds(8.0f);
    EXPECT_EQ(count, 0) << "no speed to compare with";
}

TEST_F(CloseOvertakeSensorTest, StandingBesideAStandingCarIsNoOvertake) {
    fly(0.0f, 0.0f, 1.2f, -2.1f);
    seconds(4.0f);
    EXPECT_EQ(count, 0);
}

}  // namespace
