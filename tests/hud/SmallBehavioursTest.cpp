/*
 * Runs small components on bare game objects: a test sets their public fields, steps a counted
 * number of frames and reads back volume, rotation, position or whether the object still exists.
 * The expected numbers rest on the fixture's default frame of a sixtieth of a second. Objects that
 * remove themselves are watched through an engine::Ref, which tests false once its object is gone.
 * The audio test also installs settings and a static sound manager, and clears them at its end.
 */
#include <gtest/gtest.h>

#include "hud/AudioSourceVolume.hpp"
#include "hud/AutoRotate.hpp"
#include "hud/FixedDistance.hpp"
#include "hud/SmoothDestroy.hpp"
#include "hud/UIMoveAndDestroy.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "services/SoundManager.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;
using testing_support::EngineFixture;
using SmallBehaviours = EngineFixture;

TEST_F(SmallBehaviours, AudioSourceVolumeFollowsItsKindAtTheNextFrame) {
    // A store in memory starts without saved volumes, so the first frame gives the default of 0.4
    // checked below.
    engine::installSettings(engine::SettingsStore::openInMemory());
    SoundManager::instance.reset();
    GameObject& managerObject = GameObject::create("SoundManager");
    auto& manager = managerObject.addComponent<SoundManager>();
    GameObject& radio = GameObject::create("radio");
    auto& source = radio.addComponent<engine::AudioSource>();
    radio.addComponent<AudioSourceVolume>().soundType = SoundType::Music;
    GameObject& horn = GameObject::create("horn");
    auto& hornSource = horn.addComponent<engine::AudioSource>();
    // soundType is left at its default, which must follow the sound volume and not the music
    // volume.
    horn.addComponent<AudioSourceVolume>();
    frames(1);

    manager.ChangeMusicValue(0.2f);
    manager.ChangeSoundValue(0.7f);
    // Muting the manager's own music source must carry over to the radio, while the horn stays
    // audible.
    manager.musicSource->setMute(true);
    EXPECT_FLOAT_EQ(source.volume(), 0.4f) << "the stored music volume, until the next frame";
    frames(1);
    EXPECT_FLOAT_EQ(source.volume(), 0.2f);
    EXPECT_TRUE(source.mute());
    EXPECT_FLOAT_EQ(hornSource.volume(), 0.7f);
    EXPECT_FALSE(hornSource.mute());
    SoundManager::instance.reset();
    engine::resetAudio();
    engine::resetServices();
}

TEST_F(SmallBehaviours, AutoRotateTurnsAboutTheVerticalAxis) {
    GameObject& showroom = GameObject::create("turntable");
    // The tilt tells the vertical axis from the object's own: turning 30 degrees about the tilted
    // axis would give a heading of about 30.4, outside the tolerance of 0.1.
    showroom.transform().setEulerAngles({10.0f, 0.0f, 0.0f});
    showroom.addComponent<AutoRotate>().rotateSpeed = 30.0f;
    // 60 frames are one second, so 30 degrees a second gives 30 degrees.
    frames(60);
    Vec3 forward = showroom.transform().forward();
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * engine::kRad2Deg, 30.0f, 0.1f);
}

TEST_F(SmallBehaviours, FixedDistanceKeepsTheMarkerAtTheEdgeOfTheMapView) {
    struct Case {
        float distance;
        float pivotScale;
        bool onObject;
        float markerZ;
    };
    // maxDistance 100: 100.4 rounds to 100 and stays; 100.6 rounds to 101 and goes to the edge at 10 x scale.
    for (Case c : {Case{100.4f, 1, true, 100.4f}, Case{100.6f, 1, false, 10.0f}, Case{300, 2, false, 20.0f},
                   Case{50, 1, true, 50.0f}}) {
        GameObject& area = GameObject::create("area");
        GameObject& marker = GameObject::create("marker");
        GameObject& pivot = GameObject::create("pivot");
        // Height 5 shows which branch placed the marker: y is 0 when it sits on the object and 5
        // when it is set out from the pivot.
        pivot.transform().setPosition({0, 5, 0});
        pivot.transform().setLocalScale({c.pivotScale, c.pivotScale, c.pivotScale});
        area.transform().setPosition({0, 0, c.distance});
        auto& fixed = area.addComponent<FixedDistance>();
        fixed.maxDistance = 100.0f;
        fixed._this = &marker.transform();
        fixed.center = &pivot.transform();
        frames(2);
        Vec3 at = marker.transform().position();
        EXPECT_NEAR(at.z, c.markerZ, 1e-3) << c.distance;
        EXPECT_NEAR(at.y, c.onObject ? 0.0f : 5.0f, 1e-3) << c.distance;
        // The names are used again by the next case, so the objects go now, and the frame below
        // lets the removal take effect.
        GameObject::destroy(area);
        GameObject::destroy(marker);
        GameObject::destroy(pivot);
        frames(1);
    }
}

TEST_F(SmallBehaviours, UIMoveAndDestroyGlidesToItsTargetAndGoes) {
    auto& coin = engine::RectTransform::create("coin");
    auto& wallet = engine::RectTransform::create("wallet");
    wallet.setAnchoredPosition({300, 400});
    auto& mover = coin.gameObject().addComponent<UIMoveAndDestroy>();
    mover.time = 600.0f;
    mover.target = &wallet;
    engine::Ref<GameObject> handle(coin.gameObject());
    auto& idle = engine::RectTransform::create("idle");
    idle.setAnchoredPosition({5, 5});
    idle.gameObject().addComponent<UIMoveAndDestroy>().time = 600.0f;

    frames(31);  // it moves from its first frame on, 10 units a frame along the 500 units to (300, 400)
    ASSERT_TRUE(handle);
    // 31 frames make 310 units along the direction (0.6, 0.8), which is (186, 248).
    EXPECT_NEAR(coin.anchoredPosition().x, 310.0f * 0.6f, 0.1f);
    EXPECT_NEAR(coin.anchoredPosition().y, 310.0f * 0.8f, 0.1f);
    // The 500 units are covered in 50 frames; 61 have now run, which leaves some for the removal.
    frames(30);
    EXPECT_FALSE(handle) << "removed on arrival";
    EXPECT_EQ(idle.anchoredPosition(), (engine::Vec2{5, 5})) << "no target: never moves";
    EXPECT_NE(GameObject::find("idle"), nullptr);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(SmallBehaviours, SmoothDestroyRemovesItsObjectAfterScaledSeconds) {
    GameObject& mark = GameObject::create("skid");
    auto& fade = mark.addComponent<SmoothDestroy>();
    fade.destroyTime = 1.0f;
    engine::Ref<GameObject> handle(mark);
    // One frame runs before Destroy() so that the component has started.
    frames(1);
    fade.Destroy();
    engine::Time::setTimeScale(0.0f);
    // Two real seconds, twice destroyTime: a timer on real time would have removed the object
    // here.
    frames(120);
    EXPECT_TRUE(handle) << "frozen with the game";
    engine::Time::setTimeScale(1.0f);
    // 58 frames are about 0.97 s and the three more below make about 1.02 s, so the removal falls
    // between the two checks.
    frames(58);
    EXPECT_TRUE(handle);
    frames(3);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace game
