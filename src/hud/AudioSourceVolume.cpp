/*
 * Copies the volume of the chosen kind, and the mute state of that kind's shared source, from the
 * sound manager every frame, so changed settings are heard without a notification.
 */
#include "hud/AudioSourceVolume.hpp"

#include "services/SoundManager.hpp"

namespace game {

void AudioSourceVolume::start() {
    source_ = getComponent<engine::AudioSource>();
}

void AudioSourceVolume::update() {
    SoundManager* manager = SoundManager::instance.get();
    engine::AudioSource* source = source_.get();
    if (!manager || !source) return;
    bool music = soundType == SoundType::Music;
    source->setVolume(music ? manager->GetMusicVolume() : manager->GetSoundVolume());
    const engine::Ref<engine::AudioSource>& follow = music ? manager->musicSource : manager->sfxSource;
    // With no shared source, the mute state stays as it was.
    if (follow) source->setMute(follow->mute());
}

}  // namespace game
