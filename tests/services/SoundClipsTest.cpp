#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/log/Log.hpp"
#include "services/SoundClips.hpp"

namespace game {
namespace {

using engine::AudioClipLibrary;
using engine::AudioClipPtr;

// Made once: every test reads the same set.
const AudioClipLibrary& clips() {
    static const AudioClipLibrary library = [] {
        AudioClipLibrary made;
        SoundClips::createAll(made);
        return made;
    }();
    return library;
}

float rmsOf(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s)
        sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float peakOf(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    return peak;
}

struct Expected {
    std::string_view name;
    float minSeconds;
    float maxSeconds;
};
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class SoundClipSet : public ::testing::TestWithParam<Expected> {};

TEST_P(SoundClipSet, HasItsLengthAndIsHeard) {
    AudioClipPtr clip = clips().get(GetParam().name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam().name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), SoundClips::SAMPLE_RATE);
    EXPECT_GE(clip->length(), GetParam().minSeconds);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    EXPECT_GT(rmsOf(clip->data()), 0.02f);
    EXPECT_GT(peakOf(clip->data()), 0.3f);
    EXPECT_LE(peakOf(clip->data()), 0.9f) << "headroom against clipping when sounds overlap";
}

constexpr float kLoop = SoundClips::LOOP_LENGTH;
INSTANTIATE_TEST_SUITE_P(
    Names, SoundClipSet,
    ::testing::Values(Expected{SoundClips::ENGINE_IDLE, kLoop, kLoop},
                      Expected{SoundClips::ENGINE_HIGH_REV, kLoop, kLoop},
                      Expected{SoundClips::SKID, kLoop, kLoop},
                      Expected{SoundClips::AIR_SUSPENSION, kLoop, kLoop},
                      Expected{SoundClips::REWARD, 0.2f, 1.0f}, Expected{SoundClips::COMPLETE, 0.8f, 3.0f},
                      Expected{SoundClips::FAILED, 0.8f, 3.0f}, Expected{SoundClips::CHECKPOINT, 0.2f, 1.0f},
                      Expected{SoundClips::CLICK, 0.02f, 0.1f}, Expected{SoundClips::MUSIC[0], 20.0f, 60.0f},
                      Expected{SoundClips::MUSIC[1], 20.0f, 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class SoundClipLoop : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SoundClipLoop, JoinsItsEndToItsStartAtAZeroCrossing) {
    AudioClipPtr clip = clips().get(GetParam());
    ASSERT_NE(clip, nullptr);
    const std::vector<float>& s = clip->data();
    const std::size_t n = s.size();
    // Steps between neighbours, the last one across the loop point.
    std::vector<float> steps(n);
    for (std::size_t i = 0; i < n; ++i)
        steps[i] = std::abs(s[(i + 1) % n] - s[i]);
    const float wrap = steps[n - 1];
    const float largestInside = *std::max_element(steps.begin(), steps.end() - 1);
    const float rmsStep = rmsOf(steps);
    EXPECT_GE(s[0], 0.0f);
    EXPECT_LT(s[n - 1], 0.0f);
    EXPECT_LT(s[0], 0.01f);
    EXPECT_GT(s[n - 1], -0.01f);
    EXPECT_LE(wrap, largestInside);
    // A join that does not fit leaves one step far beyond the rest, wherever it ended up.
    EXPECT_LT(largestInside, 8.0f * rmsStep);
}

INSTANTIATE_TEST_SUITE_P(Loops, SoundClipLoop, ::testing::ValuesIn(SoundClips::LOOPS),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundClips, MusicListHoldsTheTracksInOrder) {
    std::vector<AudioClipPtr> tracks = SoundClips::musicList(clips());
    ASSERT_EQ(tracks.size(), SoundClips::MUSIC.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        EXPECT_EQ(tracks[i]->name(), SoundClips::MUSIC[i]);
    EXPECT_TRUE(SoundClips::musicList(AudioClipLibrary{}).empty());
}

TEST(SoundClips, AreTheSameEveryRun) {
    AudioClipLibrary again;
    SoundClips::createAll(again);
    for (const std::string& name : clips().names())
        EXPECT_EQ(again.get(name)->data(), clips().get(name)->data()) << name;
}

}  // namespace
}  // namespace game
