#pragma once

#include <cstdint>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace engine {

// One playing channel of an audio source, handed out by the backend.
using VoiceId = std::uint32_t;

// What audio sources play through: a device (OpenAL) or a silent timeline. A voice holds one clip with
// gain, pitch and looping and any number of overlapping one-shots that follow its gain and pitch.
// Unknown voice ids are ignored (read as stopped at 0). Main thread only.
class AudioBackend {
  public:
    AudioBackend();
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    // Tells backends apart, so a source notices that the backend it used has been replaced.
    std::uint64_t serial() const { return serial_; }
    virtual std::string_view name() const = 0;

    virtual VoiceId createVoice() = 0;
    // Stops the voice and its one-shots and frees it.
    virtual void releaseVoice(VoiceId voice) = 0;

    // A new clip stops the voice and rewinds it.
    virtual void setClip(VoiceId voice, AudioClipPtr clip) = 0;
    // Gain 0..1, 0 for a muted source; one-shots of the voice follow it.
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLooping(VoiceId voice, bool loop) = 0;

    // Playing: restarts from 0; paused: resumes; stopped: starts at the position set while stopped (0).
    virtual void play(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    // Stops the clip and the voice's one-shots and rewinds.
    virtual void stop(VoiceId voice) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Play position in seconds within the clip.
    virtual float position(VoiceId voice) const = 0;
    virtual void setPosition(VoiceId voice, float seconds) = 0;

    // Plays clip once at the voice's gain x volumeScale and its pitch, beside whatever it plays already.
    virtual void playOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) = 0;

    // Multiplies every voice (the listener's volume), 0..1.
    virtual void setMasterVolume(float volume) = 0;

    // Once a frame with the unscaled frame time.
    virtual void update(float unscaledSeconds) = 0;

  private:
    std::uint64_t serial_;
};

}  // namespace engine
