/*
 * Connects two volume sliders to the sound manager and keeps a percentage beside each. start()
 * first copies the stored volumes into the sliders and only then adds listeners; after that a
 * slider change runs a setter that passes the value on and rewrites the label.
 */
#include "menus/SoundsSliderManager.hpp"

#include "core/Constants.hpp"
#include "platform/math/Mathf.hpp"
#include "services/SoundManager.hpp"

namespace game {

// A share of 0.125 becomes 12.5 and shows as 12%, while 0.375 becomes 37.5 and shows as 38%.
std::string percentText(float share) {
    return std::to_string(engine::roundToInt(static_cast<double>(share) * 100.0)) + "%";
}

void SoundsSliderManager::start() {
    SoundManager* manager = SoundManager::instance.get();
    // The sliders may outlive this component; a handle keeps their listeners from calling a dead one.
    engine::Ref<SoundsSliderManager> self(*this);
    if (music) {
        // The range comes before the value, so the stored volume is placed on the music scale.
        music->setMaxValue(Constants::MAX_MUSIC_VOLUME);
        if (manager) music->setValueWithoutNotify(manager->GetMusicVolume());
        if (musicValueText) musicValueText->setText(percentText(music->value() / music->maxValue()));
        music->onValueChanged.addListener([self](float) {
            if (self) self->SetMusicVolume();
        });
    }
    if (sound) {
        if (manager) sound->setValueWithoutNotify(manager->GetSoundVolume());
        // A sound value is itself the share, so unlike music it is not divided by a maximum.
        if (soundValueText) soundValueText->setText(percentText(sound->value()));
        sound->onValueChanged.addListener([self](float) {
            if (self) self->SetSoundVolume();
        });
    }
}

void SoundsSliderManager::SetMusicVolume() {
    if (!music) return;
    if (SoundManager* manager = SoundManager::instance.get()) manager->ChangeMusicValue(music->value());
    if (musicValueText) musicValueText->setText(percentText(music->value() / Constants::MAX_MUSIC_VOLUME));
}

void SoundsSliderManager::SetSoundVolume() {
    if (!sound) return;
    if (SoundManager* manager = SoundManager::instance.get()) manager->ChangeSoundValue(sound->value());
    if (soundValueText) soundValueText->setText(percentText(sound->value()));
}

}  // namespace game
