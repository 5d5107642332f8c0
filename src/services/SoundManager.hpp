#pragma once

#include <future>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace game {

// Plays the music tracks in random order with fades, the result sounds, and holds the music and effect
// volumes every other sound follows. Survives scene changes.
class SoundManager : public engine::Component {
  public:
    static inline engine::Ref<SoundManager> instance;

    std::vector<engine::AudioClipPtr> MusicList;
    // Tracks still being made: the music starts once they are ready, and they become MusicList.
    std::shared_future<std::vector<engine::AudioClipPtr>> pendingMusic;
    engine::AudioClipPtr Reward;
    engine::AudioClipPtr Complete;
    engine::AudioClipPtr Failed;
    engine::AudioClipPtr Checkpoint;
    // The tick every button gives when pressed.
    engine::AudioClipPtr Click;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::AudioSource> sfxSource;

    // Seconds of fade at either end of a track, and how fast the volume moves during a fade.
    static constexpr float kFadeSeconds = 3.0f;
    static constexpr float kFadeSpeed = 1.5f;

    void awake() override;
    void references(engine::ReferenceVisitor& visit) override { visit(musicSource, sfxSource); }

    void PlayReward();
    void PlayComplete();
    void PlayFailed();
    void PlayCheckpoint();
    void playClick();
    void ChangeMusicValue(float value);
    void ChangeSoundValue(float value);
    float GetMusicVolume() const { return music_; }
    float GetSoundVolume() const { return sound_; }
    engine::Routine PlayMusic();

  private:
    void playOnEffects(const engine::AudioClipPtr& clip, float share);
    void playRandomTrack();

    float music_ = 0.0f;
    float sound_ = 0.0f;
};

}  // namespace game
