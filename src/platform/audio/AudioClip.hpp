#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound: interleaved PCM frames (1 or 2 channels) at a sample rate. Immutable once made; sources and
// backends share it, and a backend uploads it once, keyed by its id.
class AudioClip {
  public:
    // Float samples in [-1, 1] (clamped); a channel count other than 1 or 2, a rate below 1 or a sample
    // count that is not a whole number of frames is logged and corrected (mono, 44100, trailing samples cut).
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::span<const std::int16_t> samples, int channels, int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    // Frames (one sample per channel each), as players count a clip's samples.
    std::size_t samples() const { return data_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& data() const { return data_; }
    std::vector<std::int16_t> toInt16() const;
    std::uint64_t id() const { return id_; }

  private:
    void validate();

    std::string name_;
    std::vector<float> data_;
    int channels_;
    int sampleRate_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
