/*
 * Starts both engine loops and from then on changes only their volume and mute flags, so a change
 * of view does not restart a clip. Mute silences both until a later ChangeSound lets one be heard
 * again.
 */
#include "vehicle/CarSounds.hpp"

#include "services/SoundManager.hpp"

namespace game {
namespace {

void startLoop(engine::AudioSource* source, const engine::AudioClipPtr& clip) {
    if (!source) return;
    source->setClip(clip);
    source->setLoop(true);
    source->play();
}

void setMute(engine::AudioSource* source, bool mute) {
    if (source) source->setMute(mute);
}

}  // namespace

void CarSounds::Start() {
    startLoop(Interior.get(), interiorIdle);
    startLoop(Exterior.get(), exteriorIdle);
}

// Without a sound manager the volumes stay as they were. The muted source is updated too, so it is
// already at the right level when the view changes.
void CarSounds::UpdateInit() {
    if (!SoundManager::instance) return;
    const float volume = SoundManager::instance->GetSoundVolume();
    if (Interior) Interior->setVolume(volume);
    if (Exterior) Exterior->setVolume(volume);
}

void CarSounds::ChangeSound(CamLocation location) {
    // Any other location must stop here, because the two comparisons below would then mute both
    // sources.
    if (location != CamLocation::Interior && location != CamLocation::Exterior) return;
    setMute(Interior.get(), location != CamLocation::Interior);
    setMute(Exterior.get(), location != CamLocation::Exterior);
}

void CarSounds::Mute() {
    setMute(Interior.get(), true);
    setMute(Exterior.get(), true);
}

engine::AudioSource* CarSounds::getAudioSource(CamLocation cam) const {
    switch (cam) {
        case CamLocation::Interior:
            return Interior.get();
        case CamLocation::Exterior:
            return Exterior.get();
    }
    return nullptr;
}

}  // namespace game
