// The minimap: the marker on the car, the bars the running kind shows, and the top-down view in its
// corner of the driving HUD.
#include <gtest/gtest.h>

#include <tuple>

#include "hud/CarCameras.hpp"
#include "hud/GamePlayUIController.hpp"
#include "hud/MinimapBarManager.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "support/EngineFixture.hpp"
#include "traffic/GPSSystem.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using game::LevelType;

// Builds the marker system alone, without a level. The marker starts at (3, 4, 5), a place no car
// takes in these tests, so an untouched marker is easy to tell from one that followed. The car is
// created by its member initialiser, before the constructor body runs.
class GpsSystemTest : public testing_support::EngineFixture {
  protected:
    GpsSystemTest() {
        auto& system = GameObject::create("GPSSystem").addComponent<game::GPSSystem>();
        gps = &system;
        marker = &GameObject::create("gpsLocation");
        marker->transform().setPosition({3, 4, 5});
        system.gpsLocation = marker->transform();
        frames(1);
    }

    game::GPSSystem* gps = nullptr;
    GameObject* marker = nullptr;
    GameObject& car = GameObject::create("Car");
};

TEST_F(GpsSystemTest, TheMarkerStaysWhereTheScenePutItUntilItHasATarget) {
    // Moves the car although it is no target, to show that the system does not pick one by itself.
    car.transform().setPosition({50, 1, 50});
    frames(3);
    EXPECT_EQ(marker->transform().position(), (Vec3{3, 4, 5}));
}

TEST_F(GpsSystemTest, TheMarkerLiesFlatOnTheGroundUnderTheCarPointingItsWay) {
    gps->setTarget(car);
    car.transform().setPosition({12, 7.5f, -30});
    car.transform().setEulerAngles({0, 90, 0});
    frames(1);
    EXPECT_EQ(marker->transform().position(), (Vec3{12, 0, -30})) << "height 0, whatever the car's";
    // The pitch of -90 lays the marker flat with its face up, but its top then points backwards;
    // adding half a turn to the heading corrects that, so a car at 90 gives 90 + 180 = 270.
    EXPECT_LT(engine::angle(marker->transform().rotation(), Quat::euler(-90, 270, 0)), 0.01f);
    // Its top (local +y) points along the car, its face (local +z) up.
    EXPECT_GT(engine::dot(marker->transform().up(), car.transform().forward()), 0.9999f);
    EXPECT_GT(engine::dot(marker->transform().forward(), Vec3::up()), 0.9999f);

    car.transform().setPosition({-4, 0.5f, 8});
    frames(1);
    EXPECT_EQ(marker->transform().position(), (Vec3{-4, 0, 8})) << "it keeps following";
}

TEST_F(GpsSystemTest, ATrafficCarGetsAMarkerOfItsOwnAtItsOrigin) {
    GameObject& aiMarker = GameObject::create("aiMarker");
    // The template is inactive so that it never shows itself; the copy hung under the traffic car
    // has to be switched on.
    aiMarker.setActive(false);
    gps->aiMarker = aiMarker;
    car.transform().setPosition({20, 0.6f, 3});
    gps->addAi(car);
    ASSERT_EQ(car.transform().childCount(), 1);
    const engine::Transform& copy = *car.transform().child(0);
    EXPECT_TRUE(copy.gameObject().activeSelf());
    // At the car's origin in local space, the copy follows the car as its child.
    EXPECT_EQ(copy.localPosition(), Vec3::zero());
}

// Builds the bar manager with three bare images, each filled to 0.8 rather than 1, so a maximum
// taken from the image can be told from a fixed one.
class MinimapBars : public testing_support::EngineFixture {
  protected:
    MinimapBars() {
        GameObject& object = GameObject::create("MinimapBars");
        // Kept inactive while it is put together, so the manager does not start before its bars
        // have images; switching it on below starts it with the bars complete.
        object.setActive(false);
        auto& manager = object.addComponent<game::MinimapBarManager>();
        for (game::ImageBar* bar : {&manager.time, &manager.score, &manager.health}) {
            auto& image = GameObject::create("Bar").addComponent<engine::Image>();
            image.setFillAmount(0.8f);
            bar->bar = image;
        }
        object.setActive(true);
        bars = &manager;
    }

    // Gives the bars in the order time, score, health, the same as the arguments of EnableBar.
    std::tuple<bool, bool, bool> shown() const {
        return {bars->time.bar->gameObject().activeSelf(), bars->score.bar->gameObject().activeSelf(),
                bars->health.bar->gameObject().activeSelf()};
    }

    game::MinimapBarManager* bars = nullptr;
};

TEST_F(MinimapBars, EachBarFillsFromTheFullAmountItWasBuiltWith) {
    EXPECT_FLOAT_EQ(bars->health.maxValue, 0.8f);
    bars->health.SetValue(0.4f);
    frames(60);  // 1 s at 0.2 a second
    // One second takes 0.2 off the 0.8, so the fill is halfway to its target of 0.4.
    EXPECT_NEAR(bars->health.bar->fillAmount(), 0.6f, 0.01f);
}

TEST_F(MinimapBars, TheRunningKindChoosesTheBars) {
    struct Case {
        LevelType kind;
        bool earning;
        std::tuple<bool, bool, bool> bars;
    };
    // Each row gives the kind, whether the drive earns, and the bars expected as time, score,
    // health. A one-way drive that earns, for example, shows only the health bar.
    const Case cases[] = {
        {LevelType::FreeOneWay, true, {false, false, true}},
        {LevelType::FreeTwoWay, false, {false, false, false}},
        {LevelType::FreeRide, true, {false, false, false}},
        {LevelType::Checkpoint, false, {true, true, true}},
        {LevelType::Drift, false, {true, true, true}},
        {LevelType::Park, false, {true, true, true}},
        {LevelType::Highway, false, {true, false, true}},
    };
    for (const Case& c : cases) {
        // Sets the same bars before each row, so no result depends on the row before it.
        bars->EnableBar(true, false, true);
        bars->enableBarsOf(c.kind, c.earning);
        EXPECT_EQ(shown(), c.bars) << game::levelTypeName(c.kind) << (c.earning ? " earning" : "");
    }
    // Score alone is a combination that no row above produces, so finding it again shows that
    // nothing was switched.
    bars->EnableBar(false, true, false);
    bars->enableBarsOf(LevelType::Null, true);
    EXPECT_EQ(shown(), std::make_tuple(false, true, false)) << "a drive without a kind leaves the bars";
}

// A bar with a track shows and hides as one: the fill at nothing still has its track, a hidden bar
// leaves neither.
TEST_F(MinimapBars, ATrackIsShownAndHiddenWithItsBar) {
    game::ImageBar& score = bars->score;
    auto& track = GameObject::create("Track").addComponent<engine::Image>();
    // The fill becomes a child of its track, so hiding the track hides both. The checks on the
    // fill therefore ask activeInHierarchy, since its own flag may still be on.
    score.bar->transform().setParent(&track.transform(), false);
    score.track = track;
    score.showAtOnce(0.0f);
    score.SetActive(false);
    EXPECT_FALSE(track.gameObject().activeSelf());
    EXPECT_FALSE(score.bar->gameObject().activeInHierarchy());
    EXPECT_FALSE(score.Activated());
    score.SetActive(true);
    EXPECT_TRUE(score.bar->gameObject().activeInHierarchy());
    EXPECT_TRUE(score.Activated());
}

// Loads the driving scene with its car, cameras and HUD, to check the parts of the minimap working
// together.
class MinimapInTheDrive : public testing_support::DriveFixture {
  protected:
    void SetUp() override {
        // Set before the scene loads, so the HUD is laid out for this size; the viewport test
        // below multiplies by the same 1920 and 1080.
        engine::Canvas::setScreenSize({1920, 1080});
        loadScene();
    }

    static engine::Camera& named(const char* name) {
        return *GameObject::find(name)->getComponent<engine::Camera>();
    }
};

TEST_F(MinimapInTheDrive, TheMarkerFollowsTheCarAndTheMapTurnsWithIt) {
    const engine::Transform& marker = *game::GPSSystem::instance->gpsLocation;
    steerKeys(1.0f);
    ASSERT_TRUE(accelerateTo(40.0f));
    seconds(2.0f);
    // Without a real turn the heading checks below would prove little, since a map that never
    // rotates also matches a car heading 0.
    ASSERT_GT(car->transform().eulerAngles().y, 20.0f) << "the car turned";
    const Vec3 at = car->transform().position();
    EXPECT_NEAR(marker.position().x, at.x, 1e-3f);
    EXPECT_NEAR(marker.position().z, at.z, 1e-3f);
    EXPECT_EQ(marker.position().y, 0.0f);
    // Two cameras draw the map, one the world and one the marker, and both must share the car's
    // place and heading or the marker would drift off the road.
    for (const char* name : {"MinimapCamera", "MinimapMarkerCamera"}) {
        const engine::Transform& view = named(name).transform();
        EXPECT_GT(engine::dot(view.forward(), Vec3::down()), 0.9999f) << name << " looks straight down";
        // Up on the map is the car's forward direction; a dot product over 0.999 allows an error
        // of about 2.5 degrees.
        EXPECT_GT(engine::dot(view.up(), car->transform().forward()), 0.999f) << name << ": heading up";
        EXPECT_NEAR(view.position().x, at.x, 1e-3f) << name;
        EXPECT_NEAR(view.position().z, at.z, 1e-3f) << name;
    }
    // Lets go of the steering, so no held key is left over.
    steerKeys(0.0f);
}

TEST_F(MinimapInTheDrive, OnlyTheMinimapSeesTheMarkerAndItDrawsInTheFrame) {
    const int layer = game::GPSSystem::kMarkerLayer;
    const auto& rig = car->getComponent<game::CarCameras>()->cameras;
    // rig[0] is read further down, so the size has to be certain first.
    ASSERT_EQ(rig.size(), 2u);
    for (const game::CarCamera& driver : rig)
        EXPECT_FALSE(driver.camera->sees(layer)) << driver.camName;
    EXPECT_FALSE(named("MinimapCamera").sees(layer));
    EXPECT_TRUE(named("MinimapCamera").sees(0)) << "the world";
    EXPECT_TRUE(named("MinimapMarkerCamera").sees(layer));
    EXPECT_FALSE(named("MinimapMarkerCamera").sees(0));
    // The marker camera clears only depth, so it keeps the map already drawn and puts the marker
    // over it. That works only if it draws later, which its higher depth ensures.
    EXPECT_EQ(named("MinimapMarkerCamera").clearMode, engine::ClearMode::DepthOnly);
    EXPECT_GT(named("MinimapMarkerCamera").depth, named("MinimapCamera").depth);
    EXPECT_GT(named("MinimapCamera").depth, rig[0].camera->depth) << "drawn over the driver's view";

    const engine::Rect frame = engine::EventSystem::findUiObject("MinimapFrame/MinimapView")
                                   ->getComponent<engine::RectTransform>()
                                   ->screenRect();
    const engine::ViewportRect& view = named("MinimapCamera").viewport;
    // The viewport is given in fractions of the screen and the frame in pixels, so each side is
    // scaled up before comparing. The limits further down put the left edge beyond pixel 960 and
    // the width under 480.
    EXPECT_NEAR(view.x * 1920.0f, frame.x, 0.5f);
    EXPECT_NEAR(view.y * 1080.0f, frame.y, 0.5f);
    EXPECT_NEAR(view.width * 1920.0f, frame.width, 0.5f);
    EXPECT_NEAR(view.height * 1080.0f, frame.height, 0.5f);
    EXPECT_GT(view.x, 0.5f) << "on the right";
    EXPECT_LT(view.width, 0.25f) << "a corner, not the screen";

    hud->PauseEvent();
    // The camera follows the pause in the next frame rather than inside the event, so a frame runs
    // before each check.
    frames(1, kStep);
    EXPECT_FALSE(named("MinimapCamera").enabled()) << "the paused drive hides the map";
    hud->ResumeEvent();
    frames(1, kStep);
    EXPECT_TRUE(named("MinimapCamera").enabled());
}

TEST_F(MinimapInTheDrive, TheShownBarsStandUnderTheMapWithNoGapForAHiddenOne) {
    game::MinimapBarManager& bars = *game::MinimapBarManager::instance;
    const auto top = [](const game::ImageBar& bar) {
        const engine::Rect at = bar.bar->rectTransform()->screenRect();
        // Screen y grows upwards, so the top edge is y plus height, and a larger value means
        // higher up.
        return at.y + at.height;
    };
    bars.EnableBar(true, true, true);
    // The bars take their places when a frame runs, so their rectangles are read only after one.
    frames(1, kStep);
    // Kept as a number because the time bar is hidden next, and the health bar has to move to this
    // very height.
    const float first = top(bars.time);
    EXPECT_GT(first, top(bars.score));
    EXPECT_GT(top(bars.score), top(bars.health));
    bars.EnableBar(false, false, true);
    frames(1, kStep);
    EXPECT_NEAR(top(bars.health), first, 0.5f) << "the health bar moves up to the first place";
}

}  // namespace
