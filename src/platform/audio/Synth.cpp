/*
 * Composes mono sound in memory: notes, noise and other signals are summed into a Signal's float
 * samples, which the filters and level steps then change in place. Times in seconds become sample
 * positions through one clamped conversion, so the summing loops need no bounds checks of their
 * own. Summing puts no limit on the level, so normalise() has its place after the mixing. Signals
 * meant to loop have their own filters and a rotation to a zero crossing. makeClip() turns the
 * result into a one-channel clip.
 */
#include "platform/audio/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The share of the gap to the input that the filter closes per sample. A 1000 Hz cutoff at 48000
// Hz gives 1 - e^(-0.131), about 0.123; higher cutoffs go towards 1, where the input passes
// unchanged.
float onePoleCoefficient(float cutoffHz, int sampleRate) {
    return 1.0f - static_cast<float>(std::exp(-kTwoPi * cutoffHz / sampleRate));
}

// Runs a one-pole low-pass over the samples from a starting state; returns the final state.
float lowPassRun(std::vector<float>& samples, float a, float state) {
    for (float& sample : samples) {
        state += a * (sample - state);
        sample = state;
    }
    return state;
}

// The signal minus its low-passed copy is the high part. low must be at least as long as signal,
// whose length drives the loop.
void subtractFrom(std::vector<float>& signal, const std::vector<float>& low) {
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] -= low[i];
}

}  // namespace

float Noise::next() {
    // xorshift32: cheap, and the same clip every run.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 spreads the state over 0..2, and taking off 1 centres it. The state cannot
    // get stuck at 0: the constructor replaces a zero seed, and these steps turn only zero into
    // zero.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float midiToHz(float note) {
    // Twelve notes double the frequency: note 81 gives 880 Hz, note 57 gives 220 Hz.
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Signal::Signal(int sampleRate, float seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate + 0.5f)) {}

std::size_t Signal::index(float seconds) const {
    // Rounds to the nearest sample and clamps to 0..size, so the result may be one past the last
    // sample and can serve as a loop's end.
    return std::min(samples_.size(), static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate_ + 0.5f));
}

void Signal::add(const Note& note) {
    const std::size_t first = index(note.start);
    const std::size_t last = index(note.start + note.held + note.envelope.release);
    const double dt = 1.0 / sampleRate_;
    const bool glide = note.endFrequency > 0.0f && note.held > 0.0f;
    // The glide is even in log frequency: from 440 to 880 Hz the ratio is ln 2, and halfway
    // through the held time the frequency is 440 x e^0.347, about 622 Hz.
    const double ratio = glide ? std::log(static_cast<double>(note.endFrequency) / note.frequency) : 0.0;
    double phase = note.phase;
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>((i - first) * dt);
        samples_[i] += note.gain * note.envelope.at(t, note.held) * wave(note.wave, phase);
        // Stops at 1, so the release tail stays on the end frequency.
        const double progress = glide ? std::min(1.0, t / static_cast<double>(note.held)) : 0.0;
        // The phase is summed step by step instead of computed from t, so a changing frequency
        // bends the pitch without a jump in the wave.
        phase += (glide ? note.frequency * std::exp(ratio * progress) : note.frequency) * dt;
    }
}

// The noise is taken by reference and moves on one value per sample written, so a second call with
// the same one continues its sequence.
void Signal::addNoise(Noise& noise, float start, float held, const Adsr& envelope, float gain) {
    const std::size_t first = index(start);
    const std::size_t last = index(start + held + envelope.release);
    for (std::size_t i = first; i < last; ++i) {
        const float t = static_cast<float>(i - first) / static_cast<float>(sampleRate_);
        samples_[i] += gain * envelope.at(t, held) * noise.next();
    }
}

void Signal::mix(const Signal& other, float gain, float start) {
    const std::size_t offset = index(start);
    // index() is at most the size, so this unsigned subtraction cannot wrap; whatever of the other
    // signal does not fit is cut.
    const std::size_t count = std::min(other.samples_.size(), samples_.size() - offset);
    for (std::size_t i = 0; i < count; ++i)
        samples_[offset + i] += gain * other.samples_[i];
}

void Signal::modulate(Wave shape, float frequency, float depth) {
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        const double phase = static_cast<double>(i) * frequency / sampleRate_;
        // The wave is mapped from -1..1 to 0..1, so a depth of 0.4 swings the level between 0.6
        // and 1.
        samples_[i] *= 1.0f - depth + depth * (0.5f + 0.5f * wave(shape, phase));
    }
}

void Signal::lowPass(float cutoffHz) {
    lowPassRun(samples_, onePoleCoefficient(cutoffHz, sampleRate_), 0.0f);
}

void Signal::highPass(float cutoffHz) {
    std::vector<float> low = samples_;
    lowPassRun(low, onePoleCoefficient(cutoffHz, sampleRate_), 0.0f);
    subtractFrom(samples_, low);
}

void Signal::lowPassLooped(float cutoffHz) {
    // A first pass finds the state the loop's end leaves behind; the real pass starts from it.
    const float a = onePoleCoefficient(cutoffHz, sampleRate_);
    std::vector<float> warmUp = samples_;
    lowPassRun(samples_, a, lowPassRun(warmUp, a, 0.0f));
}

void Signal::highPassLooped(float cutoffHz) {
    Signal low = *this;
    low.lowPassLooped(cutoffHz);
    subtractFrom(samples_, low.samples_);
}

void Signal::normalise(float peak) {
    float loudest = 0.0f;
    for (float sample : samples_)
        loudest = std::max(loudest, std::abs(sample));
    // Silence would otherwise divide by zero.
    if (loudest <= 0.0f) return;
    for (float& sample : samples_)
        sample *= peak / loudest;
}

void Signal::fadeEdges(float seconds) {
    // At most half the signal, so the two fades do not overlap. With a length of 4 the levels from
    // the edge inwards are 0, 0.25, 0.5 and 0.75.
    const std::size_t length = std::min(index(seconds), samples_.size() / 2);
    for (std::size_t i = 0; i < length; ++i) {
        const float level = static_cast<float>(i) / static_cast<float>(length);
        samples_[i] *= level;
        samples_[samples_.size() - 1 - i] *= level;
    }
}

void Signal::startAtZeroCrossing() {
    // Of all rising crossings, the one whose two samples lie closest to zero.
    std::size_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        // Past this test the two samples lie on either side of zero, so their difference is the
        // sum of their distances from it.
        if (samples_[i - 1] >= 0.0f || samples_[i] < 0.0f) continue;
        const float distance = samples_[i] - samples_[i - 1];
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    // Without a rising crossing best is still 0 and the rotation changes nothing.
    std::rotate(samples_.begin(), samples_.begin() + static_cast<std::ptrdiff_t>(best), samples_.end());
}

AudioClipPtr makeClip(std::string name, const Signal& signal) {
    return std::make_shared<const AudioClip>(std::move(name), signal.samples(), 1, signal.sampleRate());
}

}  // namespace engine::synth
