/*
 * Checks how AudioClip stores sample data and how AudioClipLibrary looks clips up by name. Clips
 * keep interleaved floats in [-1, 1], whatever form the input had. Bad input is corrected at
 * construction and logged with the clip's name, so callers always get a usable clip.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioClipLibrary.hpp"
#include "platform/audio/AudioTestSupport.hpp"
#include "platform/log/Log.hpp"

namespace engine {
namespace {

TEST(AudioClip, CountsFramesAndSecondsPerChannel) {
    AudioClip mono("mono", std::vector<float>(22050, 0.1f), 1, 22050);
    EXPECT_EQ(mono.samples(), 22050u);
    EXPECT_FLOAT_EQ(mono.length(), 1.0f);
    // 44100 values on two channels are 22050 frames, which last half a second at 44100 Hz.
    AudioClip stereo("stereo", std::vector<float>(44100, 0.1f), 2, 44100);
    EXPECT_EQ(stereo.channels(), 2);
    EXPECT_EQ(stereo.samples(), 22050u);
    EXPECT_FLOAT_EQ(stereo.length(), 0.5f);
    EXPECT_NE(mono.id(), stereo.id());
}

TEST(AudioClip, TakesSixteenBitSamplesAndGivesThemBack) {
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1.
    const std::vector<std::int16_t> pcm = {0, 16384, -32768, 32767};
    AudioClip clip("pcm", pcm, 1, 8000);
    EXPECT_FLOAT_EQ(clip.data()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.data()[2], -1.0f);
    const std::vector<std::int16_t> back = clip.toInt16();
    EXPECT_EQ(back, pcm) << "exactly what came in";
    // +1.0 would scale to 32768, one more than 16 bits can hold, so it is limited to 32767.
    EXPECT_EQ(AudioClip("loud", std::vector<float>{1.0f, -1.0f}, 1, 8000).toInt16(),
              (std::vector<std::int16_t>{32767, -32768}));
}

TEST(AudioClip, OddInputIsCorrectedWithALogLineNamingTheClip) {
    testing_support::QuietLog quiet;
    log::Capture capture;
    // An unsupported channel count falls back to mono, so all six values count as frames.
    AudioClip surround("surround", std::vector<float>(6, 0.0f), 6, 48000);
    EXPECT_EQ(surround.channels(), 1);
    EXPECT_TRUE(capture.contains("'surround': channels 6"));

    AudioClip noRate("noRate", std::vector<float>(10, 0.0f), 1, 0);
    EXPECT_EQ(noRate.frequency(), 44100);
    EXPECT_TRUE(capture.contains("'noRate': sample rate 0"));

    // Three values on two channels leave half a frame over, which is cut off.
    AudioClip ragged("ragged", std::vector<float>{0.1f, 0.2f, 0.3f}, 2, 8000);
    EXPECT_EQ(ragged.samples(), 1u);
    EXPECT_EQ(ragged.data().size(), 2u);
    EXPECT_TRUE(capture.contains("'ragged'"));

    // Values out of range are clamped to the nearest limit, and NaN becomes silence.
    AudioClip wild("wild", std::vector<float>{3.0f, -7.0f, std::numeric_limits<float>::quiet_NaN()}, 1, 8000);
    EXPECT_EQ(wild.data(), (std::vector<float>{1.0f, -1.0f, 0.0f}));
}

TEST(AudioClipLibrary, FindsClipsByNameAndReportsMissingOnes) {
    AudioClipLibrary library;
    auto first = std::make_shared<const AudioClip>("Reward", std::vector<float>(10), 1, 8000);
    library.add(first);
    EXPECT_EQ(library.get("Reward"), first);
    EXPECT_TRUE(library.contains("Reward"));

    testing_support::QuietLog quiet;
    log::Capture capture;
    EXPECT_EQ(library.get("Fanfare"), nullptr);
    EXPECT_TRUE(capture.contains("no clip named 'Fanfare'"));

    // The later clip replaces the earlier one, and the name is still listed once.
    auto second = std::make_shared<const AudioClip>("Reward", std::vector<float>(20), 1, 8000);
    library.add(second);
    EXPECT_EQ(library.get("Reward"), second);
    EXPECT_TRUE(capture.contains("'Reward' was added twice"));
    EXPECT_EQ(library.names(), std::vector<std::string>{"Reward"});
}

}  // namespace
}  // namespace engine
