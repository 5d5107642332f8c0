/*
 * Checks volumes, one-shots, music fades and track changes, and then the settings sliders that
 * control the same volumes. Audio runs on a timeline backend that advances with the frames and
 * records one-shots, and settings live in memory, so nothing is heard or stored. Managers are
 * built inactive, given their clips and then activated, because they read their fields and the
 * stored volumes on waking. Settings, audio and SoundManager::instance are global and are reset
 * around each test.
 */
#include "menus/SoundsSliderManager.hpp"
#include "services/SoundManager.hpp"

#include <gtest/gtest.h>

#include <future>

#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/TimelineAudio.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::GameObject;
using testing_support::EngineFixture;

// The samples are value-initialised to zero; only the length matters here. At the default rate 30
// seconds take 30000 samples.
engine::AudioClipPtr silentClip(const std::string& name, float seconds, int rate = 1000) {
    return std::make_shared<engine::AudioClip>(
        name, std::vector<float>(static_cast<std::size_t>(seconds * rate)), 1, rate);
}

class Sounds : public EngineFixture {
  protected:
    Sounds() {
        engine::installSettings(engine::SettingsStore::openInMemory());
        auto backend = std::make_unique<engine::TimelineAudio>();
        // Taken before the backend is moved into the audio system, which then owns it. The pointer
        // is good until the fixture's resetAudio.
        timeline = backend.get();
        engine::installAudio(std::move(backend));
        SoundManager::instance.reset();
    }
    ~Sounds() override {
        SoundManager::instance.reset();
        engine::resetAudio();
        engine::resetServices();
    }

    SoundManager& makeManager(std::vector<engine::AudioClipPtr> music) {
        GameObject& object = GameObject::create("SoundManager");
        object.setActive(false);  // fields are set before it wakes, as a scene would
        // Added before the manager, which takes this source for the music and uses a separate one
        // for effects.
        object.addComponent<engine::AudioSource>();
        auto& manager = object.addComponent<SoundManager>();
        manager.MusicList = std::move(music);
        manager.Reward = silentClip("Reward", 1);
        manager.Failed = silentClip("Failed", 1);
        object.setActive(true);
        return manager;
    }

    engine::TimelineAudio* timeline;
};

TEST_F(Sounds, FirstStartWritesTheDefaultVolumes) {
    SoundManager& manager = makeManager({silentClip("a", 30)});
    // The fallback of -1 is no possible volume, so reading 0.4 proves that the default was written
    // and not merely assumed.
    EXPECT_FLOAT_EQ(engine::settings().getFloat("Music", -1), 0.4f);
    EXPECT_FLOAT_EQ(engine::settings().getFloat("Sound", -1), 1.0f);
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 0.4f);
    EXPECT_TRUE(manager.musicSource->isPlaying());
    EXPECT_EQ(manager.musicSource.get(), manager.getComponent<engine::AudioSource>());
    EXPECT_NE(manager.sfxSource.get(), manager.musicSource.get());
}

TEST_F(Sounds, StoredVolumesAreKept) {
    // Stored before the manager is made, since it reads the volumes when it wakes.
    engine::settings().setFloat("Music", 0.1f);
    engine::settings().setFloat("Sound", 0.5f);
    SoundManager& manager = makeManager({silentClip("a", 30)});
    EXPECT_FLOAT_EQ(manager.musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(manager.sfxSource->volume(), 0.5f);
}

TEST_F(Sounds, OneShotsScaleWithTheEffectVolume) {
    SoundManager& manager = makeManager({silentClip("a", 30)});
    struct Case {
        float volume;
        float reward;
        float failed;
    };
    // At volume 0.5 the reward is scaled by 0.5 * 0.75 = 0.375 and the failure by 0.5 * 0.2 = 0.1.
    // The source's own volume then brings the failure's gain to 0.5 * 0.1 = 0.05.
    for (Case c : {Case{1.0f, 0.75f, 0.2f}, Case{0.5f, 0.5f * 0.75f, 0.5f * 0.2f}, Case{0.0f, 0.0f, 0.0f}}) {
        manager.ChangeSoundValue(c.volume);
        manager.PlayReward();
        manager.PlayFailed();
        const auto& history = timeline->oneShotHistory();
        ASSERT_GE(history.size(), 2u);
        // The failure was played last, so the reward is the entry before it, however many earlier
        // rounds are in the history.
        EXPECT_FLOAT_EQ(history[history.size() - 2].volumeScale, c.reward);
        EXPECT_FLOAT_EQ(history.back().volumeScale, c.failed);
        EXPECT_FLOAT_EQ(history.back().gain, c.volume * c.failed) << "the source's own volume applies on top";
    }
}

TEST_F(Sounds, ATrackFadesOutOverItsLastSecondsAndTheNextFadesIn) {
    SoundManager& manager = makeManager({silentClip("a", 10)});
    engine::AudioSource& music = *manager.musicSource;
    // Six of the track's ten seconds pass, one second short of the fade.
    frames(6 * 60);
    EXPECT_FLOAT_EQ(music.volume(), 0.4f) << "full volume in the middle of the track";
    // Trace the volume through the last seconds: down at 1.5 per second from 7 s, a new start at 0,
    // then up again to the music volume.
    int fadeOutFrames = 0, restartFrame = -1, fadeInFrames = 0;
    float previousTime = music.time();
    for (int frame = 0; frame < 120; ++frame) {
        float before = music.volume();
        frames(1);
        // The list has a single track, so the clip does not change on a restart; playback time
        // running backwards is what reveals it.
        if (music.time() < previousTime) restartFrame = frame;
        previousTime = music.time();
        if (restartFrame < 0 && music.volume() < before) ++fadeOutFrames;
        // The restart frame itself is left out, because the volume is set anew there and is not
        // yet a step of the fade.
        if (restartFrame >= 0 && frame > restartFrame && music.volume() > before) ++fadeInFrames;
    }
    ASSERT_GE(restartFrame, 0) << "the next track started";
    // Fading 0.4 at 1.5 per second takes about 0.27 seconds, or 16 frames; two frames either way
    // allow for the edges.
    EXPECT_NEAR(fadeOutFrames, 0.4f / 1.5f * 60, 2);
    EXPECT_NEAR(fadeInFrames, 0.4f / 1.5f * 60, 2);
    EXPECT_FLOAT_EQ(music.volume(), 0.4f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(Sounds, MusicGoesOnWhenATrackEndsWhileTimeIsFrozen) {
    SoundManager& manager = makeManager({silentClip("a", 5)});
    engine::Time::setTimeScale(0.0f);  // a result panel: fades stand still, the track plays on
    // Six seconds of frames outlast the five-second track. With the fade unable to finish, the
    // music has to be started again after the clip has run out.
    frames(6 * 60);
    EXPECT_TRUE(manager.musicSource->isPlaying());
}

TEST_F(Sounds, MusicStillBeingMadeStartsOnceItIsHandedOver) {
    std::promise<std::vector<engine::AudioClipPtr>> made;
    GameObject& object = GameObject::create("SoundManager");
    object.setActive(false);
    auto& manager = object.addComponent<SoundManager>();
    manager.pendingMusic = made.get_future().share();
    object.setActive(true);
    // The promise is still unset, so a manager that waited on the future would hang the test here.
    frames(3);
    EXPECT_FALSE(manager.musicSource->isPlaying()) << "nothing to play yet, and no wait on the main thread";
    engine::AudioClipPtr track = silentClip("late", 30);
    made.set_value({track});
    frames(1);
    EXPECT_TRUE(manager.musicSource->isPlaying());
    EXPECT_EQ(manager.musicSource->clip(), track);
    ASSERT_EQ(manager.MusicList.size(), 1u);
    // An invalid future marks the hand-over as done, so later frames do not take the tracks again.
    EXPECT_FALSE(manager.pendingMusic.valid()) << "handed over once";
}

TEST_F(Sounds, ADuplicateManagerRemovesItself) {
    SoundManager& first = makeManager({silentClip("a", 30)});
    SoundManager& second = makeManager({silentClip("b", 30)});
    // The Ref is made before the next frame, while second still refers to a living object;
    // afterwards only the Ref may be asked.
    engine::Ref<GameObject> duplicate(second.gameObject());
    frames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(SoundManager::instance.get(), &first);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(Sounds, SlidersShowPercentagesOfTheirRangesAndSetTheVolumes) {
    SoundManager& manager = makeManager({silentClip("a", 30)});
    GameObject& screen = GameObject::create("settings");
    auto& sliders = screen.addComponent<SoundsSliderManager>();
    sliders.music = &GameObject::create("music").addComponent<engine::Slider>();
    sliders.sound = &GameObject::create("sound").addComponent<engine::Slider>();
    sliders.musicValueText = &GameObject::create("musicText").addComponent<engine::Text>();
    sliders.soundValueText = &GameObject::create("soundText").addComponent<engine::Text>();
    // The references are wired before this frame, in which the sliders take over their ranges and
    // values and write the texts.
    frames(1);
    EXPECT_EQ(sliders.musicValueText->text(), "100%") << "0.4 is the whole music range";
    EXPECT_EQ(sliders.soundValueText->text(), "100%");
    EXPECT_FLOAT_EQ(sliders.music->maxValue(), 0.4f);

    // One change has to reach the text, the manager and the settings. The text is relative to the
    // maximum: 0.2 / 0.4 = 50 %.
    sliders.music->setValue(0.2f);
    EXPECT_EQ(sliders.musicValueText->text(), "50%");
    EXPECT_FLOAT_EQ(manager.GetMusicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(engine::settings().getFloat("Music", -1), 0.2f);
    sliders.sound->setValue(0.125f);
    EXPECT_EQ(sliders.soundValueText->text(), "12%") << "12.5 rounds to the even neighbour";
    EXPECT_FLOAT_EQ(manager.sfxSource->volume(), 0.125f);
    // The value is limited to 0.4 before the text is made; unclamped, 0.9 / 0.4 would read 225 %.
    sliders.music->setValue(0.9f);
    EXPECT_EQ(sliders.musicValueText->text(), "100%") << "the slider clamps to its range";
}

}  // namespace
}  // namespace game
