#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/AudioTestSupport.hpp"
#include "platform/audio/OpenALAudio.hpp"
#include "platform/audio/TimelineAudio.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::rms;
using testing_support::toneClip;

constexpr int kRate = 44100;

// OpenAL Soft's loopback device: mixing happens only when the test renders, so results are exact.
class OpenALLoopback : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        resetAudio();
        auto backend = OpenALAudio::openLoopback(kRate);
        if (!backend) GTEST_SKIP() << "OpenAL Soft has no loopback device (ALC_SOFT_loopback) here";
        device = backend.get();
        installAudio(std::move(backend));
        object = &GameObject::create("speaker");
        source = &object->addComponent<AudioSource>();
    }
    void TearDown() override { resetAudio(); }

    // Renders some seconds and gives back their RMS (both channels together).
    float renderRms(float seconds) { return rms(device->render(static_cast<int>(seconds * kRate))); }
    // Lets gain changes settle (AL fades them in over a short while), then measures.
    float settledRms() {
        device->render(kRate / 20);
        return renderRms(0.2f);
    }

    OpenALAudio* device = nullptr;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(OpenALLoopback, APlayingClipIsHeardMutedIsSilentAndVolumeScalesIt) {
    source->setClip(toneClip("tone", 2.0f, kRate));
    source->setLoop(true);
    EXPECT_LT(settledRms(), 1e-5f) << "nothing plays before play()";
    source->play();
    const float full = settledRms();
    EXPECT_GT(full, 0.1f);
    source->setVolume(0.5f);
    EXPECT_NEAR(settledRms() / full, 0.5f, 0.02f);
    source->setVolume(0.25f);
    EXPECT_NEAR(settledRms() / full, 0.25f, 0.02f);
    source->setMute(true);
    EXPECT_LT(settledRms(), 1e-5f);
    source->setMute(false);
    EXPECT_NEAR(settledRms() / full, 0.25f, 0.02f);
    AudioListener::setVolume(0.5f);
    EXPECT_NEAR(settledRms() / full, 0.125f, 0.02f);
    source->stop();
    EXPECT_LT(settledRms(), 1e-5f);
}

TEST_F(OpenALLoopback, PositionAndPlayingStateComeBackFromTheDevice) {
    source->setClip(toneClip("tone", 1.0f, kRate));
    source->play();
    device->render(kRate / 4);
    EXPECT_NEAR(source->time(), 0.25f, 0.02f);
    EXPECT_TRUE(source->isPlaying());
    source->setTime(0.5f);
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);
    source->setPitch(2.0f);
    device->render(kRate / 8);
    EXPECT_NEAR(source->time(), 0.75f, 0.03f);
    device->render(kRate / 4);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(OpenALLoopback, TimeSetWhileStoppedIsWherePlayStarts) {
    source->setClip(toneClip("tone", 2.0f, kRate));
    source->setTime(1.5f);
    EXPECT_FLOAT_EQ(source->time(), 1.5f);
    source->play();
    device->render(kRate / 10);
    EXPECT_NEAR(source->time(), 1.6f, 0.02f);
}

TEST_F(OpenALLoopback, PauseHoldsThePlaceAndPlayResumesFromIt) {
    source->setClip(toneClip("tone", 2.0f, kRate));
    source->play();
    device->render(kRate / 2);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(settledRms(), 1e-5f);
    EXPECT_NEAR(source->time(), 0.5f, 0.03f);
    source->play();
    EXPECT_GT(settledRms(), 0.1f);
    EXPECT_NEAR(source->time(), 0.75f, 0.03f);
}

TEST_F(OpenALLoopback, ALoopingClipWraps) {
    source->setClip(toneClip("tone", 0.2f, kRate));
    source->setLoop(true);
    source->play();
    device->render(kRate * 3 / 10);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
}

TEST_F(OpenALLoopback, OneShotsSoundBesideTheClipFollowMuteAndEndWithStop) {
    source->setClip(toneClip("tone", 2.0f, kRate));
    source->setLoop(true);
    source->play();
    const float clipOnly = settledRms();
    source->playOneShot(toneClip("chime", 1.0f, kRate, 660.0f), 1.0f);
    EXPECT_GT(renderRms(0.2f), clipOnly * 1.2f);
    source->setMute(true);
    EXPECT_LT(settledRms(), 1e-5f);
    source->setMute(false);
    source->stop();
    EXPECT_LT(settledRms(), 1e-5f);

    // One-shots alone, and their volume scale.
    source->playOneShot(toneClip("chime", 1.0f, kRate), 1.0f);
    const float shot = settledRms();
    EXPECT_GT(shot, 0.1f);
    source->stop();
    source->playOneShot(toneClip("chime", 1.0f, kRate), 0.5f);
    EXPECT_NEAR(settledRms() / shot, 0.5f, 0.02f);
}

TEST_F(OpenALLoopback, MoreOneShotsThanThePoolHoldsStealTheOldest) {
    auto chime = toneClip("chime", 1.0f, kRate);
    for (int i = 0; i < OpenALAudio::kOneShotSources + 3; ++i)
        source->playOneShot(chime, 0.1f);
    EXPECT_GT(settledRms(), 0.01f);
    source->stop();
    EXPECT_LT(settledRms(), 1e-5f);
}

TEST_F(OpenALLoopback, FinishedClipsFreeTheirBuffers) {
    {
        GameObject& other = GameObject::create("other");
        auto& temporary = other.addComponent<AudioSource>();
        temporary.setClip(toneClip("temporary", 0.1f, kRate));
        temporary.play();
        device->render(kRate / 5);
        GameObject::destroy(other);
    }
    frames(2);
    // Nothing to see from outside but the absence of errors; the source plays on.
    source->setClip(toneClip("tone", 1.0f, kRate));
    source->play();
    EXPECT_GT(settledRms(), 0.1f);
}

struct DriverCase {
    const char* drivers;  // ALSOFT_DRIVERS, none: unset
    bool headless;
    const char* report;
};
void PrintTo(const DriverCase& c, std::ostream* os) {
    *os << "ALSOFT_DRIVERS=" << (c.drivers ? c.drivers : "(unset)") << (c.headless ? " headless" : "");
}

// The driver choice is read once per process, so each case runs in a child process of its own.
class OpenALDriver : public ::testing::TestWithParam<DriverCase> {
  protected:
    OpenALDriver() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void openPlayAndReport(const DriverCase& setup) {
    if (setup.drivers)
        setenv("ALSOFT_DRIVERS", setup.drivers, 1);
    else
        unsetenv("ALSOFT_DRIVERS");
    log::setEchoToStderr(false);
    log::Capture capture;
    resetAudio();
    installAudio(openAudioBackend(setup.headless));
    Engine engine;
    auto& source = GameObject::create("speaker").addComponent<AudioSource>();
    source.setClip(toneClip("tone", 1.0f));
    source.setLoop(true);
    source.play();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine.runFrame(0.2f);
    std::cerr << "backend=" << audio().name() << " playing=" << source.isPlaying()
              << " moved=" << (source.time() > 0.05f)
              << " reported=" << capture.contains("no sound device could be opened") << std::endl;
    // Leave at once: the objects above are still alive, and a leak check at exit would fail the child.
    std::_Exit(0);
}

TEST_P(OpenALDriver, OpensOrFallsBackAndPlays) {
    EXPECT_EXIT(openPlayAndReport(GetParam()), ::testing::ExitedWithCode(0), GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Drivers, OpenALDriver,
                         ::testing::Values(
                             // The null driver opens a device that plays in real time and is never heard.
                             DriverCase{"null", false, "backend=openal playing=1 moved=1 reported=0"},
                             DriverCase{"null", true, "backend=openal playing=1 moved=1 reported=0"},
                             // No device: the game goes on with the timeline and says so.
                             DriverCase{"no-such-driver", false,
                                        "backend=timeline playing=1 moved=1 reported=1"},
                             // Headless runs keep the fixed clock unless a driver is asked for.
                             DriverCase{nullptr, true, "backend=timeline playing=1 moved=1 reported=0"}));

}  // namespace
}  // namespace engine
