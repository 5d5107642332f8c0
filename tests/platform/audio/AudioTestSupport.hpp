/*
 * Small helpers shared by the audio tests: one makes a sine clip, one measures loudness and one
 * silences the log echo for a scope.
 */
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/log/Log.hpp"

namespace testing_support {

// A mono sine clip of the given length, loud enough to measure.
inline engine::AudioClipPtr toneClip(const std::string& name, float seconds, int rate = 22050,
                                     float frequency = 440.0f, float amplitude = 0.5f) {
    // The cast drops any fraction of a frame.
    std::vector<float> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude *
            static_cast<float>(std::sin(2.0 * 3.14159265358979 * frequency * static_cast<double>(i) / rate));
    return std::make_shared<const engine::AudioClip>(name, std::move(samples), 1, rate);
}

// A full sine of amplitude 0.5 measures about 0.354; an empty buffer counts as silence, which
// avoids dividing by zero.
inline float rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

// Keeps expected warnings off the test output.
struct QuietLog {
    // Give the object a name: a temporary would switch the echo back on at once.
    QuietLog() { engine::log::setEchoToStderr(false); }
    ~QuietLog() { engine::log::setEchoToStderr(true); }
    // A copy's destructor would turn the echo on while the original still needs it off.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace testing_support
