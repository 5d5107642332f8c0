/*
 * Runs AudioSource against TimelineAudio, a backend that makes no sound and works out positions
 * from the frame clock. The fixture installs the backend first and then creates a source, so the
 * source's voice lives in the backend under test. Tests act on the source, advance time with
 * frames() and read the result from the source or from the backend's records of gains, voices and
 * one-shots. Nothing depends on a sound device or on how fast the test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioTestSupport.hpp"
#include "platform/audio/TimelineAudio.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::toneClip;

constexpr float kFrame = 1.0f / 60.0f;

class TimelineAudioTest : public testing_support::EngineFixture {
  protected:
    TimelineAudioTest() {
        resetAudio();
        auto backend = std::make_unique<TimelineAudio>();
        // Taken before the move, since the audio system owns the backend from the next line on.
        timeline = backend.get();
        installAudio(std::move(backend));
        object = &GameObject::create("speaker");
        source = &object->addComponent<AudioSource>();
    }
    // The backend is global, so it is removed here to keep one test's voices out of the next.
    ~TimelineAudioTest() override { resetAudio(); }

    // The clip has to be set before play(), because setting a clip stops and rewinds the source.
    AudioSource& playing(AudioClipPtr clip, bool loop = false) {
        source->setClip(std::move(clip));
        source->setLoop(loop);
        source->play();
        return *source;
    }

    // Not owned, and it keeps naming the first backend even after a test installs another one.
    TimelineAudio* timeline;
    GameObject* object;
    AudioSource* source;
};

struct AdvanceCase {
    float pitch;
    float timeScale;
    float expected;  // seconds after 30 frames of 1/60 s
};
void PrintTo(const AdvanceCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << ", time scale " << c.timeScale;
}

// The base is already a GoogleTest fixture, so only the parameter interface is added, not
// TestWithParam.
class TimelineAdvance : public TimelineAudioTest, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(TimelineAdvance, PositionMovesByRealTimeTimesPitch) {
    Time::setTimeScale(GetParam().timeScale);
    source->setPitch(GetParam().pitch);
    // Ten seconds are far more than the fastest case uses, so no case reaches the end of the clip.
    playing(toneClip("long", 10.0f));
    // 30 frames are 0.5 s of real time: pitch 2 gives 1.0 s and pitch 0.3 gives 0.15 s.
    frames(30, kFrame);
    EXPECT_NEAR(source->time(), GetParam().expected, 1e-3f);
    EXPECT_TRUE(source->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(PitchAndTimeScale, TimelineAdvance,
                         ::testing::Values(AdvanceCase{1.0f, 1.0f, 0.5f}, AdvanceCase{2.0f, 1.0f, 1.0f},
                                           AdvanceCase{0.3f, 1.0f, 0.15f},
                                           // Paused game: sounds keep their real-time pace.
                                           AdvanceCase{1.0f, 0.0f, 0.5f}, AdvanceCase{1.5f, 0.0f, 0.75f}));

TEST_F(TimelineAudioTest, ANonLoopingClipStopsAtItsEnd) {
    playing(toneClip("short", 0.5f));
    // 29 frames are 0.483 s and 31 are 0.517 s. Exactly 30 would land on the end, where rounding
    // would decide.
    frames(29, kFrame);
    EXPECT_TRUE(source->isPlaying());
    frames(2, kFrame);
    EXPECT_FALSE(source->isPlaying());
    // A clip that has run out is rewound, not left standing at its end.
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // Played again it starts over.
    source->play();
    frames(6, kFrame);
    EXPECT_NEAR(source->time(), 0.1f, 1e-3f);
}

TEST_F(TimelineAudioTest, ALoopingClipWrapsAround) {
    playing(toneClip("loop", 0.5f), true);
    // 0.75 s into a 0.5 s loop leaves 0.25 s.
    frames(45, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
}

TEST_F(TimelineAudioTest, PlayRestartsAPlayingSourceAndResumesAPausedOne) {
    playing(toneClip("long", 10.0f));
    frames(30, kFrame);
    source->pause();
    // These frames pass while paused and must not count: the position stays at 0.5 s and goes on
    // from there to 0.6 s.
    frames(30, kFrame);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    source->play();
    frames(6, kFrame);
    EXPECT_NEAR(source->time(), 0.6f, 1e-3f);
    // The same call that resumed the paused source sends a playing one back to the start.
    source->play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(TimelineAudioTest, TimeSetWhileStoppedIsWherePlayStartsAndIsClampedToTheClip) {
    source->setClip(toneClip("long", 10.0f));
    source->setTime(4.0f);
    EXPECT_FLOAT_EQ(source->time(), 4.0f);
    source->play();
    frames(6, kFrame);
    EXPECT_NEAR(source->time(), 4.1f, 1e-3f);
    // A position past the end is held at the clip's length, one below zero at the start.
    source->setTime(99.0f);
    EXPECT_FLOAT_EQ(source->time(), 10.0f);
    source->setTime(-1.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(TimelineAudioTest, ANewClipStopsAndRewinds) {
    playing(toneClip("first", 10.0f));
    frames(10, kFrame);
    // Even a clip of equal length does not take over the old position; play() is needed again.
    source->setClip(toneClip("second", 10.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(TimelineAudioTest, OneShotsOverlapAtVolumeTimesScaleAndLeaveTheClipAlone) {
    playing(toneClip("music", 10.0f));
    source->setVolume(0.5f);
    auto chime = toneClip("chime", 0.25f);
    // A one-shot's gain is the source volume times its own scale: 0.5 * 0.375 = 0.1875.
    source->playOneShot(chime, 0.5f * 0.75f);
    source->playOneShot(chime, 0.2f);
    ASSERT_EQ(timeline->oneShotHistory().size(), 2u);
    const auto& first = timeline->oneShotHistory()[0];
    EXPECT_EQ(first.clip, "chime");
    EXPECT_FLOAT_EQ(first.volumeScale, 0.375f);
    EXPECT_FLOAT_EQ(first.gain, 0.5f * 0.375f);
    EXPECT_FLOAT_EQ(timeline->oneShotHistory()[1].gain, 0.5f * 0.2f);
    EXPECT_EQ(timeline->activeOneShots(source->voiceId()), 2u);

    // After 12 frames, 0.2 s, both 0.25 s chimes still sound; after 16 frames, 0.267 s, both have
    // ended.
    frames(12, kFrame);
    EXPECT_EQ(timeline->activeOneShots(source->voiceId()), 2u);
    frames(4, kFrame);
    EXPECT_EQ(timeline->activeOneShots(source->voiceId()), 0u);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 16 * kFrame, 1e-3f);
}

TEST_F(TimelineAudioTest, OneShotsPlayOnASourceWithoutAClip) {
    source->playOneShot(toneClip("tick", 0.1f), 1.0f);
    EXPECT_EQ(timeline->activeOneShots(source->voiceId()), 1u);
    // isPlaying() speaks of the source's clip only, so a sounding one-shot does not count.
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TimelineAudioTest, MuteSilencesTheSourceAndItsOneShotsUntilUnmuted) {
    playing(toneClip("engine", 2.0f), true);
    source->setVolume(0.8f);
    source->setMute(true);
    EXPECT_FLOAT_EQ(timeline->gain(source->voiceId()), 0.0f);
    source->playOneShot(toneClip("tick", 0.1f), 1.0f);
    // The history keeps one-shots with the gain they started with, which is 0 under mute.
    EXPECT_FLOAT_EQ(timeline->oneShotHistory().back().gain, 0.0f);
    // Muted sounds keep running, so unmuting picks them up where they would be.
    frames(30, kFrame);
    EXPECT_TRUE(source->isPlaying());
    source->setMute(false);
    EXPECT_FLOAT_EQ(timeline->gain(source->voiceId()), 0.8f);
    // Mute is kept apart from the volume, so the setting survives it unchanged.
    EXPECT_FLOAT_EQ(source->volume(), 0.8f);
}

TEST_F(TimelineAudioTest, StopEndsTheClipAndTheOneShots) {
    playing(toneClip("music", 10.0f));
    source->playOneShot(toneClip("chime", 1.0f), 1.0f);
    frames(10, kFrame);
    // Unlike a finished clip, which leaves one-shots running, stop() ends them together with the
    // clip.
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(timeline->activeOneShots(source->voiceId()), 0u);
}

TEST_F(TimelineAudioTest, DeactivationStopsAndReactivationPlaysOnAwakeFromTheStart) {
    source->setPlayOnAwake(true);
    playing(toneClip("loop", 2.0f), true);
    frames(30, kFrame);
    // Reactivation starts the clip anew and does not resume it: the 0.5 s played so far are gone.
    // Both changes take effect without a frame.
    object->setActive(false);
    EXPECT_FALSE(source->isPlaying());
    object->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    // With play on awake off, enabling the source again must leave it silent, though it was
    // playing before.
    source->setPlayOnAwake(false);
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TimelineAudioTest, AnInactiveSourceRefusesToPlayWithALogLine) {
    source->setClip(toneClip("loop", 2.0f));
    object->setActive(false);
    log::Capture capture;
    source->play();
    source->playOneShot(toneClip("tick", 0.1f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(capture.contains("'speaker' cannot play"));
    // The refused one-shot leaves no record; it is dropped, not kept for later.
    EXPECT_TRUE(timeline->oneShotHistory().empty());
}

TEST_F(TimelineAudioTest, ObjectsBuiltInactiveStartPlayingWhenShown) {
    GameObject& mark = GameObject::create("skid mark");
    mark.setActive(false);
    auto& skid = mark.addComponent<AudioSource>();
    skid.setClip(toneClip("skid", 2.0f));
    skid.setLoop(true);
    // Nobody calls play() in this test: playing on awake is the default, and it waits until the
    // object becomes active.
    EXPECT_FALSE(skid.isPlaying());
    mark.setActive(true);
    EXPECT_TRUE(skid.isPlaying());
}

TEST_F(TimelineAudioTest, DestroyingASourceStopsItAndFreesItsVoice) {
    playing(toneClip("loop", 2.0f), true);
    // Compared as a difference, so other voices in the backend would not upset the test.
    const std::size_t voices = timeline->voiceCount();
    GameObject::destroy(*object);
    // The voice count is read only after a frame, which gives the destruction time to complete.
    frames(1, kFrame);
    EXPECT_EQ(timeline->voiceCount(), voices - 1);
}

TEST_F(TimelineAudioTest, ACopyKeepsTheSettingsAndGetsAVoiceOfItsOwn) {
    source->setVolume(0.3f);
    source->setPitch(1.2f);
    playing(toneClip("skid", 2.0f), true);
    // Moves the original to about 0.17 s, so a copied position could be told from the copy's own
    // start at 0.
    frames(10, kFrame);
    GameObject& copy = GameObject::instantiate(*object);
    auto* copied = copy.getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    // A shared voice would let one source change or stop the other's sound.
    EXPECT_NE(copied->voiceId(), source->voiceId());
    EXPECT_FLOAT_EQ(copied->volume(), 0.3f);
    EXPECT_FLOAT_EQ(copied->pitch(), 1.2f);
    EXPECT_TRUE(copied->loop());
    // It played on waking (playOnAwake), from its own start.
    EXPECT_TRUE(copied->isPlaying());
    EXPECT_FLOAT_EQ(copied->time(), 0.0f);
    EXPECT_FLOAT_EQ(timeline->gain(copied->voiceId()), 0.3f);
}

struct ClampCase {
    float given;
    float volume;
    float pitch;
};
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << "given " << c.given;
}

class TimelineClamp : public TimelineAudioTest, public ::testing::WithParamInterface<ClampCase> {};

// The same number goes to both setters to show their different ranges: volume ends at 1, pitch at
// 3, so 9 becomes 1 and 3. NaN fails every comparison and needs its own answer: silence for
// volume, normal speed for pitch.
TEST_P(TimelineClamp, VolumeAndPitchStayInRange) {
    source->setVolume(GetParam().given);
    source->setPitch(GetParam().given);
    EXPECT_FLOAT_EQ(source->volume(), GetParam().volume);
    EXPECT_FLOAT_EQ(source->pitch(), GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(OddValues, TimelineClamp,
                         ::testing::Values(ClampCase{-1.0f, 0.0f, 0.0f}, ClampCase{0.5f, 0.5f, 0.5f},
                                           ClampCase{2.0f, 1.0f, 2.0f}, ClampCase{9.0f, 1.0f, 3.0f},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f}));

TEST_F(TimelineAudioTest, ListenerVolumeScalesEverythingAndOutlivesABackendChange) {
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(timeline->masterVolume(), 0.5f);
    source->playOneShot(toneClip("tick", 0.1f), 0.5f);
    // Listener 0.5 times source volume 1 times scale 0.5.
    EXPECT_FLOAT_EQ(timeline->oneShotHistory().back().gain, 0.25f);

    auto replacement = std::make_unique<TimelineAudio>();
    TimelineAudio* next = replacement.get();
    installAudio(std::move(replacement));
    // The new backend gets the volume on installation, so the value must be kept outside any
    // backend.
    EXPECT_FLOAT_EQ(next->masterVolume(), 0.5f);
    AudioListener::setVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(TimelineAudioTest, SourcesMoveToAReplacementBackendWithTheirSettings) {
    source->setVolume(0.4f);
    playing(toneClip("loop", 2.0f), true);
    auto replacement = std::make_unique<TimelineAudio>();
    TimelineAudio* next = replacement.get();
    installAudio(std::move(replacement));
    // Only the settings move over. Playback stops with the old backend, and the caller has to
    // start it again.
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The voice id is asked for again, as the source now has its voice in the new backend.
    EXPECT_FLOAT_EQ(next->gain(source->voiceId()), 0.4f);
    frames(30, kFrame);
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
