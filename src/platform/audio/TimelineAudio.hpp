#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace engine {

// Audio without a device: each frame moves the play position of every playing voice and one-shot by the
// real frame time x pitch, ends clips that do not loop and wraps those that do, so fades and clip ends
// run headless as they would on a device. It also records what was played, for tests.
class TimelineAudio final : public AudioBackend {
  public:
    struct OneShotRecord {
        VoiceId voice;
        std::string clip;
        float volumeScale;
        float gain;  // what was heard at the start: voice gain x volume scale x master volume
    };

    std::string_view name() const override { return "timeline"; }

    VoiceId createVoice() override;
    void releaseVoice(VoiceId voice) override;
    void setClip(VoiceId voice, AudioClipPtr clip) override;
    void setGain(VoiceId voice, float gain) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLooping(VoiceId voice, bool loop) override;
    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    float position(VoiceId voice) const override;
    void setPosition(VoiceId voice, float seconds) override;
    void playOneShot(VoiceId voice, AudioClipPtr clip, float volumeScale) override;
    void setMasterVolume(float volume) override { master_ = volume; }
    void update(float unscaledSeconds) override;

    // Inspection.
    float gain(VoiceId voice) const;
    float pitch(VoiceId voice) const;
    float masterVolume() const { return master_; }
    std::size_t activeOneShots(VoiceId voice) const;
    // The latest one-shots, oldest first (the last few hundred are kept).
    const std::vector<OneShotRecord>& oneShotHistory() const { return history_; }
    std::size_t voiceCount() const { return voices_.size(); }

  private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        AudioClipPtr clip;
        float position = 0.0f;
    };
    struct Voice {
        AudioClipPtr clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        State state = State::Stopped;
        float position = 0.0f;
        std::vector<OneShot> oneShots;
    };

    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    static void advance(Voice& voice, float seconds);

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    float master_ = 1.0f;
    std::vector<OneShotRecord> history_;
};

}  // namespace engine
