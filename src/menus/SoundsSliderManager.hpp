#pragma once

#include "platform/scene/Component.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The settings screen's music and effect volume sliders with their percentages.
class SoundsSliderManager : public engine::Component {
  public:
    engine::Ref<engine::Text> musicValueText;
    engine::Ref<engine::Text> soundValueText;
    engine::Ref<engine::Slider> music;
    engine::Ref<engine::Slider> sound;

    void start() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(musicValueText, soundValueText, music, sound);
    }

    // Bound to the sliders' value-changed events.
    void SetMusicVolume();
    void SetSoundVolume();
};

// "<whole percent>%", halves to the even neighbour.
std::string percentText(float share);

}  // namespace game
