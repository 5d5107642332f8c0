#pragma once

#include <cstdint>

#include "platform/audio/AudioBackend.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// Plays a clip on its scene object through the audio backend in use. Going inactive (or being destroyed)
// stops it; becoming active again with playOnAwake plays the clip from the start. A copy (Instantiate)
// keeps the settings and starts stopped.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the source and rewinds it.
    void setClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float pitch() const { return pitch_; }
    // Clamped to 0..3 (0 holds the sound still).
    void setPitch(float pitch);
    // Play position in seconds; setting it is clamped to the clip and applies while stopped too.
    float time() const;
    void setTime(float seconds);
    bool isPlaying() const;

    // From the start when playing, from where it was when paused, else from time (0 after a stop).
    void play();
    void pause();
    // Stops the clip and the one-shots.
    void stop();
    // Plays clip once at volume x volumeScale over whatever the source plays; mute and stop apply.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1.0f);

    // The backend's voice of this source (0 before its first use), for inspecting backends in tests.
    VoiceId voiceId() const { return voice_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // The backend in use with this source's voice on it, made (and given the settings) on first need.
    AudioBackend& backend();
    bool usable() const;
    void applyGain();
    void releaseVoice();

    AudioClipPtr clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    bool mute_ = false;
    float pitch_ = 1.0f;
    VoiceId voice_ = 0;
    std::uint64_t backendSerial_ = 0;
};

}  // namespace engine
