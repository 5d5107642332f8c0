/*
 * Two audio sources share the work, one for the music and one for effects, so the music's fades
 * leave the effects' volume alone. Start-up loads the stored volumes, pushes them through the same
 * setters the settings use, then starts the music routine. That routine waits for tracks still
 * being made and, frame by frame, fades towards the current music volume. Tracks, or the pending
 * result, have to be set before the routine first looks, as it ends when it finds neither.
 */
#include "services/SoundManager.hpp"

#include <chrono>
#include <random>

#include "core/Constants.hpp"
#include "core/SaveKeys.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"

namespace game {
namespace {

// The count must be at least 1: for 0, count - 1 would wrap to the largest index.
std::size_t randomIndex(std::size_t count) {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace

void SoundManager::awake() {
    if (!engine::registerSingleton(instance, *this, true)) return;
    engine::SettingsStore& store = engine::settings();
    if (!store.hasKey(SaveKeys::kSound)) store.setFloat(SaveKeys::kSound, 1.0f);
    if (!store.hasKey(SaveKeys::kMusic)) store.setFloat(SaveKeys::kMusic, Constants::MAX_MUSIC_VOLUME);
    musicSource = getComponent<engine::AudioSource>();
    if (!musicSource) musicSource = &gameObject().addComponent<engine::AudioSource>();
    sfxSource = &gameObject().addComponent<engine::AudioSource>();
    sfxSource->setPlayOnAwake(false);
    // The setters skip a missing source, so both sources have to exist by now.
    ChangeMusicValue(store.getFloat(SaveKeys::kMusic, Constants::MAX_MUSIC_VOLUME));
    ChangeSoundValue(store.getFloat(SaveKeys::kSound, 1.0f));
    startRoutine(PlayMusic());
}

void SoundManager::playOnEffects(const engine::AudioClipPtr& clip, float share) {
    if (sfxSource && clip) sfxSource->playOneShot(clip, sfxSource->volume() * share);
}

void SoundManager::playClick() {
    playOnEffects(Click, 0.5f);
}

void SoundManager::PlayReward() {
    playOnEffects(Reward, 0.75f);
}
void SoundManager::PlayComplete() {
    playOnEffects(Complete, 0.2f);
}
void SoundManager::PlayFailed() {
    playOnEffects(Failed, 0.2f);
}
void SoundManager::PlayCheckpoint() {
    playOnEffects(Checkpoint, 0.2f);
}

void SoundManager::ChangeMusicValue(float value) {
    engine::settings().setFloat(SaveKeys::kMusic, value);
    music_ = value;
    if (musicSource) musicSource->setVolume(value);
}

void SoundManager::ChangeSoundValue(float value) {
    engine::settings().setFloat(SaveKeys::kSound, value);
    sound_ = value;
    if (sfxSource) sfxSource->setVolume(value);
}

// Needs a source and a non-empty list, which PlayMusic checks first. The volume is left as it is,
// so a track following a fade-out starts silent and the first one starts at the set volume.
void SoundManager::playRandomTrack() {
    musicSource->setClip(MusicList[randomIndex(MusicList.size())]);
    musicSource->stop();
    musicSource->play();
}

engine::Routine SoundManager::PlayMusic() {
    if (pendingMusic.valid()) {
        // A zero wait merely polls, so the frame is not held up by the worker.
        while (pendingMusic.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            co_await engine::nextFrame();
        MusicList = pendingMusic.get();
        pendingMusic = {};
    }
    if (MusicList.empty() || !musicSource) {
        engine::log::warning("SoundManager: no music tracks to play");
        co_return;
    }
    playRandomTrack();
    while (engine::AudioSource* source = musicSource.get()) {
        // A source without a clip counts as length 0, which leads straight to the fade-out branch
        // and a new track.
        float length = source->clip() ? source->clip()->length() : 0.0f;
        float step = kFadeSpeed * engine::Time::deltaTime();
        // A track that ran out while the game was paused (no fade-out then) moves on too, so the music
        // never falls silent for good.
        if (!source->isPlaying() || source->time() + kFadeSeconds > length) {
            // The step is 1.5 per second, so a volume of 0.6 is gone after 0.4 s and the next
            // track starts then, not at the track's very end.
            source->setVolume(engine::moveTowards(source->volume(), 0.0f, step));
            if (source->volume() == 0.0f || !source->isPlaying()) playRandomTrack();
        } else if (source->time() < kFadeSeconds) {
            source->setVolume(engine::moveTowards(source->volume(), music_, step));
        }
        co_await engine::nextFrame();
    }
}

}  // namespace game
