// What happens to the player car when it hits something, is wrecked or slides: health while the health
// bar shows, the one repair offer, the ending of the drive, skid marks and the drift calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hud/MinimapBarManager.hpp"
#include "hud/RebirthPanel.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/ScriptedAdverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"
#include "services/SettingsManager.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using game::CarMovement;

// Each test calls loadScene() first, because the fakes are written into the hooks of the loaded
// car. fakeBar() and fakeManager() then route what the car reports into the members below, where
// the test reads it. Leaving one of them out is a choice: the scene's own bar, or no manager, is
// then what is tested.
class CarIncidents : public testing_support::DriveFixture {
  protected:
    CarIncidents() {
        auto scripted = std::make_unique<engine::ScriptedAdverts>();
        adverts = scripted.get();
        // Ownership moves to the service here, so `adverts` is a borrowed pointer, to be used only
        // while this object stays installed.
        engine::installAdverts(std::move(scripted));
    }

    // A health bar the test reads and sets: shown, full, and every value the car gives it.
    void fakeBar() {
        // The bar's full value is 2 rather than 1, so a car that forgot to scale its health would
        // be caught: 80 of 100 health must arrive as 1.6. The setter only records and leaves
        // barValue alone, so this bar never drains unless the test lowers it.
        car->hooks.health = {[this] { return barShown; }, [this] { return barValue; }, [] { return 2.0f; },
                             [this](float value) { barSet.push_back(value); }};
    }
    // A game manager that keeps what the car asks of it.
    void fakeManager() {
        car->hooks.RebirthShow = [this](const std::string& title, game::CarHooks::ChangeProcess process) {
            offers.push_back(title);
            // The answer callback is kept rather than called, so the test decides when, and with
            // which answer, the offer closes.
            offered = std::move(process);
        };
        car->hooks.FinishNumerator = [this](game::CarHooks::StartProcess process) {
            endings.push_back(process);
        };
        car->hooks.levelFailed = [this](const std::string& title) { failures.push_back(title); };
        // One hook carries both drift calls: true counts a collision, false a slide.
        car->hooks.Drift = [this](bool collided) { ++(collided ? driftCollisions : driftSlides); };
    }
    // A contact at this speed (m/s) as a physics step reports it: after the step, the car stands.
    void hit(float speed) {
        // The fixed update lets the car note its speed before the contact. The velocity is then
        // zeroed, so damage can only come from the noted speed, and swapping these steps would
        // make each contact free.
        car->carRb->setVelocity({0.0f, 0.0f, speed});
        car->fixedUpdate();
        car->carRb->setVelocity(engine::Vec3::zero());  // the step that made the contact
        car->onCollisionEnter({});
    }
    // The wait outlasts the one-second pause after an earlier damaging contact, so this hit is
    // sure to count. At 50 m/s it costs 0.05 * 50 * 50 = 125, more than full health. The bar is
    // emptied by hand because the fake one does not drain, and one frame lets the car react.
    void wreck() {
        seconds(1.1f);
        hit(50.0f);
        barValue = 0.0f;
        frames(1, kStep);
    }
    // The skid marks drawn or waiting: copies of the template on the car or left on the road.
    static std::vector<engine::LineRenderer*> marks() {
        // Templates are gathered from every car in the scene, since a test may add a second one,
        // and their lines are then left out of the result.
        std::vector<const engine::GameObject*> templates;
        for (const CarMovement* each : engine::GameObject::findObjectsOfType<CarMovement>(true))
            templates.push_back(each->skidMark.get());
        std::vector<engine::LineRenderer*> found;
        for (engine::LineRenderer* line : engine::GameObject::findObjectsOfType<engine::LineRenderer>(true))
            if (std::find(templates.begin(), templates.end(), &line->gameObject()) == templates.end())
                found.push_back(line);
        return found;
    }

    // Borrowed from the adverts service; tests that install another service must not read it.
    engine::ScriptedAdverts* adverts = nullptr;
    bool barShown = true;
    float barValue = 1.0f;
    std::vector<float> barSet;
    std::vector<std::string> offers;
    // Set only once an offer was made, so check `offers` before calling it.
    game::CarHooks::ChangeProcess offered;
    std::vector<game::CarHooks::StartProcess> endings;
    std::vector<std::string> failures;
    int driftSlides = 0;
    int driftCollisions = 0;
};

TEST_F(CarIncidents, AContactCostsAShareOfTheSquaredSpeedOnlyWhileTheHealthBarShows) {
    loadScene();
    ASSERT_TRUE(car->hooks.health.Activated) << "the minimap's health bar is handed to the car";
    fakeBar();
    fakeManager();
    struct Contact {
        bool barShown;
        float speed;
        float health;
    };
    // The cost is 0.05 times the squared speed: 20 m/s takes 20 (100 to 80), 10 m/s takes 5 (80 to
    // 75), the hidden bar takes nothing, and 44.8 m/s takes 100.352. That last one leaves about
    // -25.35, so health is not clamped at zero.
    for (const Contact contact : {Contact{true, 20.0f, 80.0f},
                                  {true, 10.0f, 75.0f},
                                  {false, 20.0f, 75.0f},
                                  {true, 44.8f, 75.0f - 100.352f}}) {
        barShown = contact.barShown;
        hit(contact.speed);
        EXPECT_NEAR(car->health(), contact.health, 1e-3f) << contact.speed << " m/s";
        EXPECT_NEAR(barSet.back(), car->health() / 100.0f * 2.0f, 1e-4f);
        // Longer than the second in which a further contact would be free.
        seconds(1.1f);
    }
    // Four contacts but three values: the one with the bar hidden sends nothing, and its check
    // above reads the value left by the contact before.
    EXPECT_EQ(barSet.size(), 3u);
    EXPECT_EQ(driftCollisions, 4) << "every contact ends a drift chain, bar or not";
}

TEST_F(CarIncidents, TheMinimapsHealthBarDecidesAndShowsTheDamage) {
    loadScene();
    game::MinimapBarManager& bars = *game::MinimapBarManager::instance;
    bars.EnableBar(true, true, false);
    hit(20.0f);
    EXPECT_FLOAT_EQ(car->health(), 100.0f);
    bars.EnableBar(true, true, true);
    // This follows the first hit with no wait and still costs 20, so a contact that did no damage
    // does not start the free second.
    hit(20.0f);
    EXPECT_FLOAT_EQ(car->health(), 80.0f);
    seconds(0.5f);
    // The bar moves at 0.2 a second, so the way from 1.0 to 0.8 takes one second: it is halfway
    // now and has arrived after the next wait.
    EXPECT_LT(bars.health.getValue(), 1.0f) << "the bar glides down";
    seconds(1.0f);
    EXPECT_NEAR(bars.health.getValue(), 0.8f, 1e-3f);
}

TEST_F(CarIncidents, TheRepairOfferOnTheRebirthPanelRepairsTheCarOnceTheAdvertIsWatched) {
    loadScene();
    int endingsAsked = 0;
    // Replaces the ending so that a drive wrongly ended beside the repair is counted.
    car->hooks.FinishNumerator = [&](game::CarHooks::StartProcess) { ++endingsAsked; };
    hit(50.0f);
    // A full bar needs 1 / 0.2 = 5 seconds to empty, and the offer waits for that; the rest is
    // slack.
    seconds(5.5f);  // the bar drains at 0.2 a second
    game::RebirthPanel& panel = *game::RebirthPanel::instance;
    ASSERT_TRUE(panel.pending());
    EXPECT_EQ(panel.titleText->text(), "Repair the car and keep driving?");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    panel.RebirthButton->onClick.invoke();
    frames(2, kStep);
    EXPECT_EQ(adverts->rewardedShown, 1);
    EXPECT_FLOAT_EQ(car->health(), 100.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(endingsAsked, 0);
}

TEST_F(CarIncidents, ARealCrashIntoAWallCostsByTheSpeedOfTheImpact) {
    loadScene();
    fakeBar();
    engine::GameObject& wall = engine::GameObject::create("Wall");
    wall.transform().setPosition({0.0f, 1.0f, 60.0f});
    wall.addComponent<engine::BoxCollider>().setSize({20.0f, 2.0f, 1.0f});
    car->hooks.driver = [] { return game::DriverInput{1.0f}; };
    float speed = 0.0f;
    // The speed is read before each frame, so when the loop ends it is the speed the car carried
    // into the frame of the crash. The 500 frames bound the run if the wall is never hit.
    for (int i = 0; i < 500 && car->health() == 100.0f; ++i) {
        speed = car->carRb->velocity().magnitude();
        frames(1, kStep);
    }
    EXPECT_GT(speed, 15.0f) << "the car reached the wall";
    // Some slack is needed because the car may still gain speed within the frame; at 20 m/s the
    // expected cost would be 20.
    EXPECT_NEAR(car->health(), 100.0f - 0.05f * speed * speed, 2.0f) << "at " << speed << " m/s";
}

TEST_F(CarIncidents, ContactsWithinASecondOfADamagingOneCostNothing) {
    loadScene();
    fakeBar();
    hit(20.0f);
    seconds(0.5f);
    hit(20.0f);
    EXPECT_FLOAT_EQ(car->health(), 80.0f);
    // Now 1.1 s after the first hit but only 0.6 s after the second. The cost shows that the pause
    // runs from the last damaging contact and that a free one does not extend it.
    seconds(0.6f);
    hit(20.0f);
    EXPECT_FLOAT_EQ(car->health(), 60.0f);
}

TEST_F(CarIncidents, AWreckWaitsForTheBarToDrainThenOffersOneRepairAndASecondWreckEndsTheDrive) {
    loadScene();
    fakeBar();
    fakeManager();
    int loops = 0;
    // The hook is called while the car drives, so its count tells a driving car from a stopped
    // one.
    car->hooks.closeOvertakes = [&] { ++loops; };
    hit(50.0f);
    pedal(1.0f);
    seconds(0.5f);
    EXPECT_TRUE(offers.empty()) << "the car drives on while the bar drains";
    EXPECT_GT(loops, 0);
    barValue = 0.0f;
    // Health and bar are both spent here, which leaves the time scale as the only thing holding
    // the wreck back.
    engine::Time::setTimeScale(0.5f);
    frames(2, kStep);
    EXPECT_TRUE(offers.empty()) << "a slowed game is never wrecked";
    engine::Time::setTimeScale(1.0f);
    loops = 0;
    frames(3, kStep);
    EXPECT_EQ(loops, 0) << "a wrecked car does not drive";
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.front(), "Repair the car and keep driving?");
    // Turned and tilted, so that the repair has something to set straight.
    car->transform().setEulerAngles({0.0f, 120.0f, 30.0f});
    // Stands in for the pause during the offer; accepting must bring the time scale back to 1.
    engine::Time::setTimeScale(0.0f);
    offered(true);
    EXPECT_TRUE(car->repairUsed());
    EXPECT_FLOAT_EQ(car->health(), 100.0f);
    EXPECT_FLOAT_EQ(barSet.back(), 2.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(engine::distance(car->transform().forward(), {0.0f, 0.0f, 1.0f}), 0.0f, 1e-4f);
    EXPECT_EQ(car->carRb->velocity(), engine::Vec3::zero());
    EXPECT_TRUE(endings.empty());

    offers.clear();
    // The repair is used up by now, so the second wreck goes straight to the ending. The extra
    // frames show that it is asked for once, not on each frame.
    wreck();
    frames(5, kStep);
    EXPECT_TRUE(offers.empty()) << "one repair a visit";
    ASSERT_EQ(endings.size(), 1u) << "the drive ends once";
    // The ending is only handed over; the failure is reported when it is run.
    endings.front()();
    EXPECT_EQ(failures, std::vector<std::string>{"Your car is wrecked."});
}

// Both ways lead to the same ending: with no adverts the offer is skipped, and with adverts it is
// made once and refused. The lists are cleared at the end of a round because both rounds share one
// fixture.
TEST_F(CarIncidents, WithoutAVideoOrWithTheRepairDeclinedTheWreckEndsTheDrive) {
    for (const bool noAdverts : {true, false}) {
        SCOPED_TRACE(noAdverts ? "no adverts" : "repair declined");
        if (noAdverts)
            engine::installAdverts(std::make_unique<engine::NoneAdverts>());
        else
            engine::installAdverts(std::make_unique<engine::ScriptedAdverts>());
        loadScene();
        fakeBar();
        fakeManager();
        wreck();
        if (!noAdverts) {
            ASSERT_EQ(offers.size(), 1u);
            offered(false);
        }
        EXPECT_EQ(offers.size(), noAdverts ? 0u : 1u);
        ASSERT_EQ(endings.size(), 1u);
        endings.front()();
        EXPECT_EQ(failures.size(), 1u);
        offers.clear();
        endings.clear();
        failures.clear();
    }
}

TEST_F(CarIncidents, AWreckOnAnEarningHighwayRidePaysTheRideInsteadOfFailing) {
    engine::installAdverts(std::make_unique<engine::NoneAdverts>());
    loadScene();
    fakeBar();
    fakeManager();
    int paid = 0;
    // With this hook set, the ending calls it in place of levelFailed.
    car->hooks.freeRidePayout = [&] { ++paid; };
    wreck();
    ASSERT_EQ(endings.size(), 1u);
    endings.front()();
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(failures.empty());
}

// fakeManager() is left out on purpose: health is below zero and the bar is empty, yet the rear
// wheel must still get torque.
TEST_F(CarIncidents, WithoutAGameManagerAWreckedCarDrivesOn) {
    loadScene();
    fakeBar();
    wreck();
    pedal(1.0f);
    seconds(0.5f);
    EXPECT_GT(car->wheels.rearWheels.RearLeft.wheelCollider->motorTorque(), 0.0f);
}

// A hand-brake turn at speed, then straight on: one mark per sliding wheel, left on the road.
class SkidMarks : public CarIncidents, public testing::WithParamInterface<int> {
  protected:
    void handBrakeTurn() {
        // The hook reads `input` at each call, so later changes to it steer the car without
        // setting the hook again.
        car->hooks.driver = [this] { return input; };
        input.pedal = 1.0f;
        seconds(3.0f);
        input.handBrake = true;
        input.steering = input.steeringWheel = 1.0f;
        seconds(1.5f);
        // Releases all controls; the second that follows lets the wheels grip again, so that the
        // marks are finished and left behind.
        input = {};
        seconds(1.0f);
    }
    game::DriverInput input;
};

TEST_P(SkidMarks, AHandBrakeTurnDrawsLinesThatStayOnTheRoadAndGoAfterFifteenSeconds) {
    // The quality has to be stored before the scene loads for the car to start with it.
    engine::settings().setInt(game::SettingsManager::kQualityKey, GetParam());
    loadScene();
    fakeManager();
    handBrakeTurn();
    EXPECT_GT(driftSlides, 0) << "the slides score in the drift task at every quality";
    std::vector<engine::LineRenderer*> drawn;
    // A waiting mark has no line yet, so two or more points tell a drawn one.
    for (engine::LineRenderer* line : marks())
        if (line->positionCount() > 1) drawn.push_back(line);
    if (GetParam() == 1) {
        EXPECT_TRUE(marks().empty()) << "no skid mark at low quality";
        return;
    }
    ASSERT_FALSE(drawn.empty());
    for (engine::LineRenderer* line : drawn) {
        EXPECT_EQ(line->transform().parent(), nullptr) << "left on the road";
        for (engine::Vec3 point : line->positions())
            EXPECT_NEAR(point.y, CarMovement::kSkidLift, 0.03f);
    }
    // Each of the four wheels holds one undrawn mark, so three drawn marks would make seven in
    // all.
    EXPECT_EQ(marks().size(), drawn.size() + 4) << "each wheel waits with a new mark";
    // The pointers in `drawn` are dead after this wait; only the fresh result of marks() may be
    // used.
    seconds(CarMovement::kSkidMarkLife);
    EXPECT_EQ(marks().size(), 4u) << "finished marks are gone";
}

INSTANTIATE_TEST_SUITE_P(Quality, SkidMarks, testing::Values(1, 3));

TEST_F(CarIncidents, SkidmarkAudioMuteRemovesTheSkidSoundsForGood) {
    loadScene();
    auto* sound = marks().front()->getComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    car->SkidmarkAudioMute();
    frames(1, kStep);
    // The mark is looked up again because `sound` may point to a removed component.
    EXPECT_EQ(marks().front()->getComponent<engine::AudioSource>(), nullptr);
}

TEST_F(CarIncidents, TheHighwayKindsDrawNoSkidMarks) {
    loadScene();
    const game::CarContentList list = game::loadCarContent();
    game::CarMovement& highway = game::assembleCar(*list.find(testing_support::kDrivenCar),
                                                   {6.0f, 0.8f, 0.0f}, 0.0f, game::GameMode::GamePlay);
    // The hook goes in before the car is activated, so it already answers when the car starts up.
    highway.hooks.skidMarks = [] { return false; };
    highway.gameObject().setActive(true);
    car = &highway;
    frames(2, kStep);
    EXPECT_TRUE(marks().empty());
}

}  // namespace
