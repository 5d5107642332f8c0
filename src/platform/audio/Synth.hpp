#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"

// A small synthesiser for the game's clips: oscillators, noise, envelopes and filters on mono signals.
namespace engine::synth {

enum class Wave { Sine, Triangle, Saw, Square };

// Attack, decay and release in seconds, sustain as a level 0..1.
struct Adsr {
    float attack = 0.01f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level t seconds after a note starts that is held for `held` seconds, then released.
    float at(float t, float held) const;
    static Adsr constant() { return {0.0f, 0.0f, 1.0f, 0.0f}; }
};

// The wave at a phase counted in cycles (any real number), amplitude 1. Inline: it runs per sample.
inline float wave(Wave shape, double phase) {
    const float f = static_cast<float>(phase - std::floor(phase));
    switch (shape) {
        case Wave::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * f));
        case Wave::Triangle:
            return f < 0.25f ? 4.0f * f : (f < 0.75f ? 2.0f - 4.0f * f : 4.0f * f - 4.0f);
        case Wave::Saw:
            return f < 0.5f ? 2.0f * f : 2.0f * f - 2.0f;
        case Wave::Square:
            return f < 0.5f ? 1.0f : -1.0f;
    }
    return 0.0f;
}

inline float Adsr::at(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    auto holding = [this](float time) {
        if (time < attack) return time / attack;
        if (time < attack + decay) return 1.0f - (1.0f - sustain) * (time - attack) / decay;
        return sustain;
    };
    if (t < held) return holding(t);
    const float since = t - held;
    if (since >= release) return 0.0f;
    return holding(held) * (1.0f - since / release);
}

struct Note {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;  // > 0: glides there (exponentially) over the held time
    float start = 0.0f;
    float held = 0.25f;
    Adsr envelope;
    float gain = 0.5f;
    double phase = 0.0;  // starting phase in cycles
};

// Deterministic white noise in [-1, 1].
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    float next();

  private:
    std::uint32_t state_;
};

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToHz(float note);

// A mono signal being composed; times in seconds. Sounds that run past the end are cut.
class Signal {
  public:
    Signal(int sampleRate, float seconds);

    int sampleRate() const { return sampleRate_; }
    float seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }
    std::vector<float>& samples() { return samples_; }

    void add(const Note& note);
    // Noise shaped by an envelope.
    void addNoise(Noise& noise, float start, float held, const Adsr& envelope, float gain);
    void mix(const Signal& other, float gain, float start = 0.0f);
    // Multiplies by 1 - depth + depth x (0.5 + 0.5 x wave), a tremolo.
    void modulate(Wave shape, float frequency, float depth);

    // One-pole filters. The circular forms treat the signal as a loop, so a loop stays seamless.
    void lowPass(float cutoffHz);
    void highPass(float cutoffHz);
    void lowPassLooped(float cutoffHz);
    void highPassLooped(float cutoffHz);

    // Scales the loudest sample to peak (a silent signal stays silent).
    void normalise(float peak);
    // Short fades at both ends against clicks.
    void fadeEdges(float seconds);
    // For a periodic signal: turns it so it begins at a rising zero crossing (the one nearest to silence);
    // a loop then starts and ends at zero and still joins without a step.
    void startAtZeroCrossing();

  private:
    std::size_t index(float seconds) const;

    int sampleRate_;
    std::vector<float> samples_;
};

AudioClipPtr makeClip(std::string name, const Signal& signal);

}  // namespace engine::synth
