/*
 * Checks the sound synthesis from its parts up to whole signals: wave shapes, envelopes, notes
 * mixed into a Signal, noise, filters, loop handling and levels. A Signal has a fixed length set
 * at construction; add() mixes notes into it and the filters and level steps then change it in
 * place. Tests that compare before and after therefore copy the samples first. Most expectations
 * are measured, by counting zero crossings or taking an RMS, not compared with stored audio.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioTestSupport.hpp"
#include "platform/audio/Synth.hpp"

namespace engine::synth {
namespace {

using testing_support::rms;

constexpr int kRate = 22050;

// The phase is counted in cycles, so 0.25 is a quarter of the way through one.
struct WaveCase {
    Wave shape;
    double phase;
    float value;
};
// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// WaveCase.
void PrintTo(const WaveCase& c, std::ostream* os) {
    *os << "wave " << static_cast<int>(c.shape) << " at " << c.phase;
}

class Waves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waves, HaveTheirShapeInEveryCycle) {
    EXPECT_NEAR(wave(GetParam().shape, GetParam().phase), GetParam().value, 1e-5f);
    // Whole cycles must not change the value, also below zero: 0.25 - 2 = -1.75 has to read like
    // 0.25.
    EXPECT_NEAR(wave(GetParam().shape, GetParam().phase + 3.0), GetParam().value, 1e-5f);
    EXPECT_NEAR(wave(GetParam().shape, GetParam().phase - 2.0), GetParam().value, 1e-5f);
}

// Saw and square are left unchecked at phase 0.5, where they jump and a rounding error would
// decide the value.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Waves,
    ::testing::Values(WaveCase{Wave::Sine, 0.0, 0.0f}, WaveCase{Wave::Sine, 0.25, 1.0f},
                      WaveCase{Wave::Sine, 0.75, -1.0f}, WaveCase{Wave::Triangle, 0.0, 0.0f},
                      WaveCase{Wave::Triangle, 0.25, 1.0f}, WaveCase{Wave::Triangle, 0.5, 0.0f},
                      WaveCase{Wave::Triangle, 0.75, -1.0f}, WaveCase{Wave::Saw, 0.0, 0.0f},
                      WaveCase{Wave::Saw, 0.25, 0.5f}, WaveCase{Wave::Saw, 0.75, -0.5f},
                      WaveCase{Wave::Square, 0.25, 1.0f}, WaveCase{Wave::Square, 0.75, -1.0f}));

// Both times are in seconds from the start of the note; held is the moment of release.
struct EnvelopeCase {
    float t;
    float held;
    float level;
};
void PrintTo(const EnvelopeCase& c, std::ostream* os) {
    *os << "t " << c.t << " held " << c.held;
}

class Envelope : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(Envelope, RisesDecaysSustainsAndReleases) {
    // Attack 0.1 s, decay 0.2 s, sustain level 0.5, release 0.4 s.
    const Adsr adsr{0.1f, 0.2f, 0.5f, 0.4f};
    EXPECT_NEAR(adsr.at(GetParam().t, GetParam().held), GetParam().level, 1e-5f);
}

// At 0.2 s the decay is half done: 0.75. At 1.2 s, with release at 1.0 s, half of the release has
// gone: 0.25. A note let go at 0.05 s has only reached 0.5, so 0.2 s later it is at 0.25.
INSTANTIATE_TEST_SUITE_P(Stages, Envelope,
                         ::testing::Values(EnvelopeCase{-0.1f, 1.0f, 0.0f}, EnvelopeCase{0.05f, 1.0f, 0.5f},
                                           EnvelopeCase{0.1f, 1.0f, 1.0f}, EnvelopeCase{0.2f, 1.0f, 0.75f},
                                           EnvelopeCase{0.6f, 1.0f, 0.5f}, EnvelopeCase{1.2f, 1.0f, 0.25f},
                                           EnvelopeCase{1.4f, 1.0f, 0.0f},
                                           // Released during the attack: falls from where it was.
                                           EnvelopeCase{0.05f, 0.05f, 0.5f},
                                           EnvelopeCase{0.25f, 0.05f, 0.25f}));

// A steady tone crosses upwards once per cycle, so the count over one second is its frequency. The
// range is half-open, and to must not exceed the size.
int risingCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        count += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return count;
}

TEST(Synth, ANoteHasItsPitchTimeAndGlide) {
    Signal signal(kRate, 2.0f);
    // A 200 Hz sine from 0.5 s to 1.5 s with peak 0.5. The 0 after the frequency means no glide.
    signal.add({Wave::Sine, 200.0f, 0.0f, 0.5f, 1.0f, Adsr::constant(), 0.5f});
    const auto& s = signal.samples();
    EXPECT_EQ(s.size(), 2u * kRate);
    EXPECT_EQ(std::count(s.begin(), s.begin() + kRate / 2, 0.0f), kRate / 2) << "silent before its start";
    // The count starts one sample late to allow for rounding at the note's last sample, hence the
    // -1 on the right.
    EXPECT_EQ(std::count(s.begin() + kRate * 3 / 2 + 1, s.end(), 0.0f), kRate / 2 - 1) << "silent after";
    EXPECT_NEAR(risingCrossings(s, kRate / 2, kRate * 3 / 2), 200, 1);
    // The RMS of a sine is its peak divided by the square root of 2, here about 0.354.
    EXPECT_NEAR(rms({s.begin() + kRate / 2, s.begin() + kRate * 3 / 2}), 0.5f / std::numbers::sqrt2_v<float>,
                1e-3f);

    Signal glide(kRate, 1.0f);
    glide.add({Wave::Sine, 800.0f, 200.0f, 0.0f, 1.0f, Adsr::constant(), 0.5f});
    const auto& g = glide.samples();
    // A tenth of a second holds 80 cycles at 800 Hz and 20 at 200 Hz; the limits leave room for
    // the pitch moving within each stretch.
    EXPECT_GT(risingCrossings(g, 0, kRate / 10), 70);
    EXPECT_LT(risingCrossings(g, kRate * 9 / 10, kRate), 25);
}

TEST(Synth, NotesRunningPastTheEndAreCut) {
    Signal signal(kRate, 0.1f);
    signal.add({Wave::Saw, 100.0f, 0.0f, 0.05f, 1.0f, Adsr::constant(), 0.5f});
    // Starts long after the signal has ended, so it must write nothing and must not make the
    // buffer grow.
    signal.add({Wave::Saw, 100.0f, 0.0f, 5.0f, 1.0f, Adsr::constant(), 0.5f});
    EXPECT_EQ(signal.samples().size(), static_cast<std::size_t>(kRate / 10));
}

TEST(Synth, NoiseIsRepeatableAndSpread) {
    Noise a(7u), b(7u), c(8u);
    std::vector<float> first, second;
    bool differs = false;
    for (int i = 0; i < 10000; ++i) {
        first.push_back(a.next());
        second.push_back(b.next());
        // One difference in the whole run is enough, as single values of two seeds may coincide.
        differs |= c.next() != first.back();
    }
    EXPECT_EQ(first, second);
    EXPECT_TRUE(differs);
    EXPECT_GE(*std::min_element(first.begin(), first.end()), -1.0f);
    EXPECT_LE(*std::max_element(first.begin(), first.end()), 1.0f);
    // The mean square of such values is 1/3, so the RMS is about 0.577.
    EXPECT_NEAR(rms(first), 1.0f / std::sqrt(3.0f), 0.02f);  // uniform on [-1, 1]
}

float toneRmsAfter(float frequency, void (Signal::*filter)(float)) {
    Signal signal(kRate, 1.0f);
    signal.add({Wave::Sine, frequency, 0.0f, 0.0f, 1.0f, Adsr::constant(), 1.0f});
    (signal.*filter)(1000.0f);
    // The first tenth of a second is skipped so that the filter's settling does not count.
    return rms({signal.samples().begin() + kRate / 10, signal.samples().end()});
}

TEST(Synth, LowAndHighPassKeepTheirSideOfTheCutoff) {
    // Both versions of a filter have the same signature, so one helper measures them through a
    // member pointer. The cutoff is 1000 Hz, well away from either tone.
    for (auto filter : {&Signal::lowPass, &Signal::lowPassLooped})
        EXPECT_GT(toneRmsAfter(100.0f, filter), 5.0f * toneRmsAfter(8000.0f, filter));
    for (auto filter : {&Signal::highPass, &Signal::highPassLooped})
        EXPECT_GT(toneRmsAfter(8000.0f, filter), 5.0f * toneRmsAfter(100.0f, filter));
}

TEST(Synth, LoopedLowPassRunsOnAcrossTheLoopPoint) {
    Signal plain(kRate, 0.5f);
    Noise noise(3u);
    plain.addNoise(noise, 0.0f, 0.5f, Adsr::constant(), 1.0f);
    // Copied before filtering, because the recurrence below needs the unfiltered input.
    const std::vector<float> input = plain.samples();
    Signal looped = plain;
    plain.lowPass(500.0f);
    looped.lowPassLooped(500.0f);
    // The coefficient of a one-pole low-pass, about 0.133 here: each output moves that share of
    // the way from the previous output to the new input.
    const float a = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * 500.0f / kRate);
    // The first output follows from the last one as every other output follows from its neighbour.
    auto crossesTheLoop = [&](const std::vector<float>& y) {
        return std::abs(y.front() - (y.back() + a * (input.front() - y.back()))) < 1e-5f;
    };
    EXPECT_TRUE(crossesTheLoop(looped.samples()));
    // The plain filter starts without knowing the end of the signal, so its loop point does not
    // fit.
    EXPECT_FALSE(crossesTheLoop(plain.samples()));
    const auto& y = looped.samples();
    EXPECT_NEAR(y[100], y[99] + a * (input[100] - y[99]), 1e-6f);
}

TEST(Synth, StartingAtAZeroCrossingTurnsTheLoopWithoutChangingIt) {
    Signal signal(kRate, 1.0f);
    // Three whole cycles fill the second, so the loop is seamless, and the phase of 0.3 makes it
    // begin away from a zero crossing.
    signal.add({Wave::Sine, 3.0f, 0.0f, 0.0f, 1.0f, Adsr::constant(), 0.5f, 0.3});
    std::vector<float> before = signal.samples();
    signal.startAtZeroCrossing();
    const auto& after = signal.samples();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_GE(after.front(), 0.0f);
    EXPECT_LT(after.back(), 0.0f);
    // Near zero this sine moves about 0.0004 per sample, so the first sample after the crossing
    // lies below 0.001.
    EXPECT_LT(after.front(), 1e-3f);
    // The same cycle, read from another place.
    auto start = std::search(before.begin(), before.end(), after.begin(), after.begin() + 100);
    ASSERT_NE(start, before.end());
    std::rotate(before.begin(), start, before.end());
    // Exact equality holds only if samples are moved and never recalculated.
    EXPECT_EQ(before, after);
}

TEST(Synth, NormaliseAndFades) {
    Signal signal(kRate, 0.5f);
    signal.add({Wave::Square, 50.0f, 0.0f, 0.0f, 0.5f, Adsr::constant(), 0.2f});
    signal.normalise(0.8f);
    // A reference, so the checks after fadeEdges see the faded samples.
    const auto& s = signal.samples();
    EXPECT_NEAR(*std::max_element(s.begin(), s.end()), 0.8f, 1e-6f);
    signal.fadeEdges(0.01f);
    EXPECT_EQ(s.front(), 0.0f);
    // The fade covers about 220 samples, so the last one is at most one step, about 0.8 / 220,
    // away from zero.
    EXPECT_LT(std::abs(s.back()), 0.8f / 200.0f);
    EXPECT_NEAR(std::abs(s[s.size() / 2]), 0.8f, 1e-6f);

    Signal silent(kRate, 0.1f);
    // A silent signal has no peak to scale by and must stay at zero instead of turning into NaN.
    silent.normalise(1.0f);
    EXPECT_EQ(rms(silent.samples()), 0.0f);
}

TEST(Synth, MidiNotesAreEqualTempered) {
    EXPECT_FLOAT_EQ(midiToHz(69), 440.0f);
    EXPECT_FLOAT_EQ(midiToHz(81), 880.0f);
    // Note 60 lies nine semitones below 69: 440 * 2^(-9/12).
    EXPECT_NEAR(midiToHz(60), 261.626f, 1e-3f);
}

}  // namespace
}  // namespace engine::synth
