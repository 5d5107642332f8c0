/*
 * Builds two wired panels for the garage's UI, one of stat bars and one of air-suspension
 * controls. Local helpers make the repeated pieces, and the two public builders lay them out and
 * connect them to a manager component that sits on the panel's own object. Both switch the panel
 * off before adding that manager and fill in its fields while it is off. The stat panel is
 * switched on again at the end, while the suspension panel is returned still off. A press travels
 * from a hold button through its callback into the suspension manager.
 */
#include "scenes/GaragePanels.hpp"

#include <string>
#include <utility>

#include "garage/AirSuspensionManager.hpp"
#include "garage/CarFeaturesManager.hpp"
#include "garage/FeatureBar.hpp"
#include "hud/AudioSourceVolume.hpp"
#include "hud/HoldButton.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "services/SoundClips.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vec2;

using namespace palette;

// Rows are stacked without a gap, so the four stat rows take 240 units below the 20 left free at
// the panel's top.
constexpr float kRowHeight = 60.0f;

engine::Image& panel(Transform& parent, std::string name, const ui::Place& place) {
    engine::Image& back = ui::image(parent, std::move(name), place, kOverlay);
    back.setSprite(GameSprites::roundedPanel());
    return back;
}

// A label that shows a text key in the active language.
engine::Text& caption(Transform& parent, std::string name, const ui::Place& place, const char* key, int size,
                      engine::TextAnchor alignment) {
    // The text starts empty because the helper component added next supplies the words from the
    // key.
    engine::Text& text = ui::label(parent, std::move(name), place, "", size, alignment, kDim);
    text.gameObject().addComponent<game::LanguageTextUIHelper>(key, game::TextTransform::Capitalize);
    return text;
}

// The sliders show figures only; the player cannot drag them.
engine::Slider& barSlider(Transform& row, std::string name, Color background, Color fill) {
    engine::Slider& slider = ui::slider(
        row, std::move(name), ui::Place::at({0.5f, 0.5f}, {40, -10}, {380, 18}), background, fill, false);
    // Two steps are needed: the first stops the slider from reacting, the second takes its image
    // out of the pointer's way. The lookup is used unchecked, so the slider's object must carry an
    // Image.
    slider.setInteractable(false);
    slider.gameObject().getComponent<engine::Image>()->setRaycastTarget(false);
    return slider;
}

// Builds one row and hands back a reference for the manager to keep. The row hangs from the
// panel's top edge and stretches with its width, less 40 units. Its centre lies at -20 - 60 *
// (index + 0.5), so index 0 gives -50 and index 3 gives -230.
engine::Ref<game::FeatureBar> featureBar(Transform& parent, std::string name, int index, const char* key) {
    const ui::Place place{{0, 1},
                          {1, 1},
                          {0, -20 - kRowHeight * (static_cast<float>(index) + 0.5f)},
                          {-40, kRowHeight},
                          {0.5f, 0.5f}};
    engine::RectTransform& row = ui::rect(parent, std::move(name), place);
    Transform& at = row.transform();
    auto& bar = row.gameObject().addComponent<game::FeatureBar>();
    bar.title = caption(at, "title", ui::Place::at({0, 0.5f}, {110, 12}, {220, 30}), key, 22,
                        engine::TextAnchor::MiddleLeft);
    // The order matters: the slider made later is drawn over this one. Its clear background lets
    // the increase show past the end of the active fill.
    bar.increase = barSlider(at, "increase", kTrack, kStatIncrease);
    bar.active = barSlider(at, "active", kClear, kStatActive);
    bar.value = ui::label(at, "value", ui::Place::at({1, 0.5f}, {-70, 12}, {140, 30}), "", 22,
                          engine::TextAnchor::MiddleRight);
    return engine::Ref<game::FeatureBar>(bar);
}

// A button that tells the control whether it is held.
void holdButton(Transform& parent, std::string name, Vec2 position, const char* symbol,
                engine::Ref<game::AirSuspensionManager> control,
                void (game::AirSuspensionManager::*set)(bool)) {
    // The circle is what takes the press, so the symbol on it is made transparent to the pointer.
    engine::Image& back =
        ui::image(parent, std::move(name), ui::Place::at({0.5f, 0.5f}, position, {90, 90}), kOverlayButton);
    back.setSprite(GameSprites::circle());
    ui::label(back.transform(), "Text", ui::Place::fill(), symbol, 44).setRaycastTarget(false);
    // The callback keeps a reference and a member pointer, so one helper serves four different
    // setters. The reference is tested on each call, and a press without a control does nothing.
    back.gameObject().addComponent<game::HoldButton>().onHold = [control, set](bool held) {
        if (control) (control.get()->*set)(held);
    };
}

// Sets up a looping source that stays silent when the panel is shown; playing has to be started
// from elsewhere. The clip is looked up once, here.
void airSuspensionSound(engine::GameObject& object) {
    auto& source = object.addComponent<engine::AudioSource>();
    source.setPlayOnAwake(false);
    source.setLoop(true);
    source.setClip(engine::audioClips().get(game::SoundClips::AIR_SUSPENSION));
    object.addComponent<game::AudioSourceVolume>().soundType = game::SoundType::Sfx;
}

}  // namespace

game::CarFeaturesManager& buildCarFeatures(Transform& parent, const ui::Place& place) {
    // Takes the pointer, so that a drag on the bars does not turn the camera behind them.
    engine::Image& back = panel(parent, "CarFeatures", place);
    // The bars must be in place before the manager wakes and sets their scales.
    back.gameObject().setActive(false);
    Transform& at = back.transform();
    auto& manager = back.gameObject().addComponent<game::CarFeaturesManager>();
    manager.maxSpeedBar = featureBar(at, "maxSpeedBar", 0, "MAX_SPEED");
    manager.handlingBar = featureBar(at, "handlingBar", 1, "HANDLING");
    manager.brakeForceBar = featureBar(at, "brakeForceBar", 2, "BRAKE");
    manager.accelerationBar = featureBar(at, "accelerationBar", 3, "ACCELERATION");
    back.gameObject().setActive(true);
    return manager;
}

// Returns the control on an inactive panel, so the caller decides when it is first shown and thus
// when its components wake.
game::AirSuspensionManager& buildAirSuspension(Transform& parent, const ui::Place& place,
                                               std::function<game::CarProperties*()> shownCar) {
    engine::Image& back = panel(parent, "AirSuspension", place);
    back.gameObject().setActive(false);
    Transform& at = back.transform();
    airSuspensionSound(back.gameObject());
    auto& control = back.gameObject().addComponent<game::AirSuspensionManager>();
    // Set while the object is off, so the control can already ask for the car when it wakes.
    control.shownCarProperties = std::move(shownCar);
    caption(at, "Title", ui::Place::at({0.5f, 1}, {0, -30}, {360, 40}), "AIR_SUSPENSION", 26,
            engine::TextAnchor::MiddleCenter);
    caption(at, "Front", ui::Place::at({0.5f, 0.5f}, {-80, 90}, {140, 34}), "FRONT", 24,
            engine::TextAnchor::MiddleCenter);
    caption(at, "Rear", ui::Place::at({0.5f, 0.5f}, {80, 90}, {140, 34}), "REAR", 24,
            engine::TextAnchor::MiddleCenter);
    const engine::Ref<game::AirSuspensionManager> target(control);
    // The front buttons share the column at x = -80 and the rear ones that at 80, in line with
    // their captions. With a size of 90 and centres at 20 and -80, each pair keeps a gap of 10.
    holdButton(at, "FrontIncrease", {-80, 20}, "+", target, &game::AirSuspensionManager::FrontIncrease);
    holdButton(at, "FrontDecrease", {-80, -80}, "-", target, &game::AirSuspensionManager::FrontDecrease);
    holdButton(at, "RearIncrease", {80, 20}, "+", target, &game::AirSuspensionManager::RearIncrease);
    holdButton(at, "RearDecrease", {80, -80}, "-", target, &game::AirSuspensionManager::RearDecrease);
    return control;
}

}  // namespace scenes
