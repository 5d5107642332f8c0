#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.hpp"

namespace engine {

// Audio on an OpenAL Soft device: one AL source per voice, a small pool of AL sources for one-shots
// and one AL buffer per clip, uploaded on first use and dropped once nobody holds the clip. Play state
// and position are read back from AL. The device's headers stay inside this file's source.
class OpenALAudio final : public AudioBackend {
  public:
    static constexpr int kOneShotSources = 8;

    // The default device (ALSOFT_DRIVERS picks the driver); none, with a log line, when none opens.
    static std::unique_ptr<OpenALAudio> open();
    // open(), or the timeline when no device opens, so the game plays on without sound.
    static std::unique_ptr<AudioBackend> openOrFallBack();
    // A device that mixes only when render() asks (ALC_SOFT_loopback), stereo float at sampleRate;
    // none when the extension or the format is missing.
    static std::unique_ptr<OpenALAudio> openLoopback(int sampleRate);

    ~OpenALAudio() override;

    // Loopback devices: mixes the next frames and returns them as interleaved stereo floats.
    std::vector<float> render(int frames);
    const std::string& deviceName() const { return deviceName_; }

    std::string_view name() const override { return "openal"; }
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
    void setMasterVolume(float volume) override;
    void update(float unscaledSeconds) override;

  private:
    struct Device;
    struct Voice {
        unsigned source = 0;
        AudioClipPtr clip;
        float gain = 1.0f;
        float pitch = 1.0f;
        float pendingOffset = 0.0f;  // AL forgets an offset set while stopped; played from here
    };
    struct OneShot {
        unsigned source = 0;
        VoiceId owner = 0;  // 0: free
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        std::uint64_t startedAt = 0;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    explicit OpenALAudio(std::unique_ptr<Device> device);
    void bind() const;
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    unsigned bufferFor(const AudioClipPtr& clip);
    OneShot& freeOneShot();
    void release(OneShot& shot);
    void reclaimFinishedOneShots();
    void dropUnusedBuffers();
    template <class Action>
    void forOneShotsOf(VoiceId owner, Action action);

    std::unique_ptr<Device> device_;
    std::string deviceName_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    VoiceId nextVoice_ = 1;
    std::uint64_t oneShotCounter_ = 0;
    bool reportedSourceShortage_ = false;
};

}  // namespace engine
