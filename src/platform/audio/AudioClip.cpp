/*
 * Turns raw samples into a clip whose data is finite, within -1..1 and made of whole frames. Both
 * constructors end in the float one, which first repairs the channel count, rate and length and
 * then cleans the samples. The 16-bit form is not stored but built from the floats on request.
 */
#include "platform/audio/AudioClip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

std::uint64_t nextClipId() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

constexpr int kDefaultRate = 44100;

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      id_(nextClipId()) {
    // Has to leave channels_ at 1 or 2 and the rate at 1 or more, because samples() and length()
    // divide by them.
    validate();
    // NaN and infinities become silence; std::clamp alone would let a NaN through.
    for (float& sample : data_)
        sample = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
}

AudioClip::AudioClip(std::string name, std::span<const std::int16_t> samples, int channels, int sampleRate)
    : AudioClip(
          std::move(name),
          [&] {
              std::vector<float> floats(samples.size());
              // Dividing by 32768 takes -32768 to exactly -1 and 32767 to just under 1, so the
              // later clamp changes nothing.
              std::transform(samples.begin(), samples.end(), floats.begin(),
                             [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
              return floats;
          }(),
          channels, sampleRate) {}

void AudioClip::validate() {
    if (channels_ != 1 && channels_ != 2) {
        log::warning("audio clip '" + name_ + "': channels " + std::to_string(channels_) +
                     " is not 1 or 2; treating it as mono");
        channels_ = 1;
    }
    if (sampleRate_ < 1) {
        log::warning("audio clip '" + name_ + "': sample rate " + std::to_string(sampleRate_) +
                     " is not positive; using " + std::to_string(kDefaultRate));
        sampleRate_ = kDefaultRate;
    }
    // Uses the corrected channel count: 5 samples in stereo keep 4, while a count of 3 has become
    // mono and loses none.
    if (data_.size() % static_cast<std::size_t>(channels_) != 0) {
        log::warning("audio clip '" + name_ + "': samples do not fill whole frames; dropping the last one");
        data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels_));
    }
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    std::vector<std::int16_t> out(data_.size());
    // The inverse of the 16-bit constructor, so PCM read in is given back exactly; 1 is one step short.
    std::transform(data_.begin(), data_.end(), out.begin(), [](float s) {
        return static_cast<std::int16_t>(std::clamp(std::lround(s * 32768.0f), -32768L, 32767L));
    });
    return out;
}

}  // namespace engine
