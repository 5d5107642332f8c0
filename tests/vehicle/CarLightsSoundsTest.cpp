/*
 * These tests drive the car's lights and engine sounds on their own, without a car or a driving
 * scene. A light keeps its status itself and passes it to its model if it has one. The engine
 * sounds are two looping sources, inside and outside, told apart by muting: both keep playing and
 * the camera's place decides which is heard. Their volume comes from the sound manager when there
 * is one.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "services/SoundClips.hpp"
#include "services/SoundManager.hpp"
#include "support/EngineFixture.hpp"
#include "vehicle/CarLight.hpp"
#include "vehicle/CarSounds.hpp"

namespace {

using game::CamLocation;
using game::LightStatus;
using game::StatusChange;

class CarLightsSoundsTest : public testing_support::EngineFixture {};

TEST_F(CarLightsSoundsTest, ANeverSwitchedLightCountsAsOnSoToggleTurnsItOff) {
    game::CarLight light;
    light.lightOn = engine::GameObject::create("Lit");
    light.lightOn->setActive(false);
    // The model was switched off by hand, yet the light counts as on, so this toggle gives Off.
    // The status is therefore not read from the model.
    light.statusChange(StatusChange::Toggle);
    EXPECT_EQ(light.getStatus(), LightStatus::Off);
    EXPECT_FALSE(light.lightOn->activeSelf());
    light.statusChange(StatusChange::Toggle);
    EXPECT_EQ(light.getStatus(), LightStatus::On);
    EXPECT_TRUE(light.lightOn->activeSelf());
    // Asking for On when already on keeps it on, unlike a toggle.
    light.statusChange(StatusChange::On);
    EXPECT_EQ(light.getStatus(), LightStatus::On);
}

TEST_F(CarLightsSoundsTest, ALightWithoutItsModelStillKeepsItsStatus) {
    game::CarLight light;
    light.statusChange(StatusChange::Off);
    EXPECT_EQ(light.getStatus(), LightStatus::Off);
}

class CarSoundsTest : public CarLightsSoundsTest {
  protected:
    ~CarSoundsTest() override { engine::resetServices(); }
    void SetUp() override {
        engine::AudioClipLibrary& clips = engine::audioClips();
        // The idle clip stands for the whole set: if it is there, the clips are not created again.
        if (!clips.contains(game::SoundClips::ENGINE_IDLE)) game::SoundClips::createAll(clips);
        sounds.interiorIdle = clips.get(game::SoundClips::ENGINE_IDLE);
        // A different clip from the inside one, so that a mix-up of the two sources would show.
        sounds.exteriorIdle = clips.get(game::SoundClips::ENGINE_HIGH_REV);
        sounds.Interior = engine::GameObject::create("Inside").addComponent<engine::AudioSource>();
        sounds.Exterior = engine::GameObject::create("Outside").addComponent<engine::AudioSource>();
    }
    game::CarSounds sounds;
};

TEST_F(CarSoundsTest, BothEngineSoundsLoopAndPlayFromTheStart) {
    sounds.Start();
    for (engine::AudioSource* source : {sounds.Interior.get(), sounds.Exterior.get()}) {
        EXPECT_TRUE(source->loop());
        EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_EQ(sounds.Interior->clip(), sounds.interiorIdle);
    EXPECT_EQ(sounds.Exterior->clip(), sounds.exteriorIdle);
}

TEST_F(CarSoundsTest, ChangeSoundAfterMuteLeavesExactlyTheCamerasSoundAudible) {
    for (CamLocation location : {CamLocation::Interior, CamLocation::Exterior}) {
        // Starting from both muted shows that ChangeSound itself opens the wanted source.
        sounds.Mute();
        EXPECT_TRUE(sounds.Interior->mute() && sounds.Exterior->mute());
        sounds.ChangeSound(location);
        EXPECT_FALSE(sounds.getAudioSource(location)->mute());
        const CamLocation other =
            location == CamLocation::Interior ? CamLocation::Exterior : CamLocation::Interior;
        EXPECT_TRUE(sounds.getAudioSource(other)->mute());
    }
    EXPECT_EQ(sounds.getAudioSource(CamLocation::Interior), sounds.Interior.get());
    // A value outside the enum gives no source, and ChangeSound then changes nothing: Exterior,
    // opened in the last round, stays audible.
    EXPECT_EQ(sounds.getAudioSource(static_cast<CamLocation>(7)), nullptr);
    sounds.ChangeSound(static_cast<CamLocation>(7));
    EXPECT_FALSE(sounds.Exterior->mute());
}

TEST_F(CarSoundsTest, EngineSoundsTakeTheEffectVolumeOfTheSoundManager) {
    sounds.Interior->setVolume(0.9f);
    // No manager exists yet, so this call must leave the 0.9 alone.
    sounds.UpdateInit();
    EXPECT_EQ(sounds.Interior->volume(), 0.9f) << "without a sound manager the volume stays";
    engine::GameObject& object = engine::GameObject::create("SoundManager");
    // The object stays inactive while it is put together, so the manager starts with its audio
    // source already in place.
    object.setActive(false);
    object.addComponent<engine::AudioSource>();
    game::SoundManager& manager = object.addComponent<game::SoundManager>();
    object.setActive(true);
    manager.ChangeSoundValue(0.35f);
    sounds.UpdateInit();
    EXPECT_FLOAT_EQ(sounds.Interior->volume(), 0.35f);
    EXPECT_FLOAT_EQ(sounds.Exterior->volume(), 0.35f);
    engine::GameObject::destroy(object);
    // The static instance would outlast the object and reach later tests that count on having no
    // manager.
    game::SoundManager::instance.reset();
}

}  // namespace
