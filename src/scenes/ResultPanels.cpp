/*
 * Assembles the panels that end or extend a drive as hidden cards on their own canvases. One
 * helper makes the common frame (shade, animator, card, heading) and switches it off; each builder
 * then hangs its own labels, icon and buttons on that card. The builders hand back records or a
 * component that refer to the parts made, through which the rest of the game fills, shows and
 * hides the panels. Button presses go straight to the HUD controller passed in, so the panels hold
 * no game logic.
 */
#include "scenes/ResultPanels.hpp"

#include <string>

#include "localisation/LanguageTextUIHelper.hpp"
#include "menus/MenuAnimations.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

using engine::Transform;
using engine::Vec2;
using game::TextTransform;
using ui::Place;
using namespace palette;

constexpr int kResultOrder = 2;  // above the HUD and its pause menu
// In the units of the canvas's 1920 by 1080 reference size. The widest labels are 760, which
// leaves 30 free on each side of an 820 card.
constexpr Vec2 kCardSize{820, 560};
// The success panel's card holds no buttons: they only show on a panel that stays open, under its card,
// so one that closes by itself leaves no empty room.
constexpr Vec2 kSuccessCardSize{820, 460};
// Both offsets count upwards from the card's bottom edge: 70 lies inside the card, -80 below it on
// the shade.
constexpr float kButtonsInCard = 70.0f;
constexpr float kButtonsUnderCard = -80.0f;

// A hidden panel: a shade over the screen with a card in the middle that animates in when shown (on
// real time, as the drive is stopped under it) and out on its hide trigger.
struct Card {
    // The shade's object, root of the panel: switching it shows or hides shade and card together.
    // The animator sits on it too.
    engine::GameObject& panel;
    engine::Animator& animator;
    // The parent for a panel's own parts, so their anchors are relative to the card and not to the
    // screen.
    Transform& card;
};

// The frame shared by the panels. `hideTrigger` is the name the animator is built with, and the
// callers spell it differently ("Hide" for failure and rebirth, "hide" for success), so code that
// hides a panel has to use that panel's own spelling.
Card card(Transform& parent, std::string name, const std::string& hideTrigger, const char* headingKey,
          Vec2 size) {
    engine::Image& shade = ui::image(parent, std::move(name), Place::fill(), kShade);
    shade.gameObject().addComponent<engine::CanvasGroup>();
    auto& animator =
        shade.gameObject().addComponent<engine::Animator>(game::MenuAnimations::showOnEnable(hideTrigger));
    animator.setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    engine::Image& back = ui::image(shade.transform(), "Card", Place::at({0.5f, 0.5f}, {0, 0}, size), kPanel);
    back.setSprite(GameSprites::roundedPanel());
    // Made empty because the words come as a key, given to the language helper on the same object.
    ui::label(back.transform(), "Heading", Place::at({0.5f, 1.0f}, {0, -60}, {760, 70}), "", 48)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>(headingKey, TextTransform::UpperCase);
    // Switched off before the callers add their parts, so whatever they attach joins an inactive
    // panel.
    shade.gameObject().setActive(false);
    return {shade.gameObject(), animator, back.transform()};
}

// Starts with the city icon; the returned image lets the owner of the panel swap the sprite, as
// buildLevelResultPanel does.
engine::Image& kindIcon(Transform& card) {
    engine::Image& icon = ui::image(card, "icon", Place::at({0.5f, 1.0f}, {0, -170}, {130, 130}), kDim);
    icon.setSprite(GameSprites::icon("CityIcon"));
    icon.setRaycastTarget(false);
    return icon;
}

using Operation = void (game::GamePlayUIController::*)();

// A button of the panel that calls one of the HUD's operations, `at` from the middle of the card's bottom
// edge.
engine::GameObject& hudButton(Transform& card, std::string name, Vec2 at, const char* key,
                              engine::Color color, game::GamePlayUIController& hud, Operation operation) {
    // With a width of 340, buttons at -185 and 185 span -355 to -15 and 15 to 355: a gap of 30
    // between them and 55 to each side of the card.
    engine::Button& button =
        ui::roundButton(card, std::move(name), Place::at({0.5f, 0.0f}, at, {340, 76}), color);
    ui::caption(button).addComponent<game::LanguageTextUIHelper>(key, TextTransform::UpperCase);
    // The listener holds its own Ref and method pointer and tests the Ref at each press, so once
    // it is empty a press does nothing.
    engine::Ref<game::GamePlayUIController> target(hud);
    button.onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
    return button.gameObject();
}

// The buttons are not kept in the record: they sit inside the card and show and hide with it.
game::LevelFailed buildLevelFailedPanel(Transform& canvas, game::GamePlayUIController& hud) {
    const Card failed = card(canvas, "LevelFailed", "Hide", "TASK_FAILED", kCardSize);
    game::LevelFailed panel;
    panel.panel = failed.panel;
    panel.animator = failed.animator;
    panel.icon = kindIcon(failed.card);
    // Rows count down from the card's top: heading 60, icon 170, title 270, panelTitle 345. The
    // buttons, 70 above the bottom of a 560 card, come out at 490.
    panel.title = ui::label(failed.card, "title", Place::at({0.5f, 1.0f}, {0, -270}, {760, 60}), "", 40);
    panel.panelTitle = ui::label(failed.card, "panelTitle", Place::at({0.5f, 1.0f}, {0, -345}, {760, 60}), "",
                                 34, engine::TextAnchor::MiddleCenter, kRoadWarning);
    hudButton(failed.card, "restart", {-185, kButtonsInCard}, "RESTART", kNeutral, hud,
              &game::GamePlayUIController::RestartEvent);
    hudButton(failed.card, "home", {185, kButtonsInCard}, "HOME", kNegative, hud,
              &game::GamePlayUIController::HomeEvent);
    return panel;
}

// The component goes on an outer root, apart from the panel it shows, so hiding the panel leaves
// the component's own object active.
game::RebirthPanel& buildRebirthPanel(Transform& canvas) {
    engine::GameObject& root = ui::rect(canvas, "RebirthPanel", Place::fill()).gameObject();
    root.setActive(false);  // wakes with its parts in place
    const Card offer = card(root.transform(), "panel", "Hide", "CONTINUE", kCardSize);
    auto& rebirth = root.addComponent<game::RebirthPanel>();
    rebirth.panel = offer.panel;
    rebirth.titleText =
        ui::label(offer.card, "titleText", Place::at({0.5f, 1.0f}, {0, -150}, {760, 90}), "", 34);
    rebirth.counterText =
        ui::label(offer.card, "counterText", Place::at({0.5f, 0.5f}, {0, 10}, {200, 110}), "", 96);
    engine::Slider& counter = ui::slider(offer.card, "counter", Place::at({0.5f, 0.5f}, {0, -70}, {600, 18}),
                                         kTrack, kAccent, false);
    // A display only: it has no handle and takes no input, so the player cannot drag the
    // countdown.
    counter.setInteractable(false);
    rebirth.counter = counter;
    engine::Button& watch =
        ui::roundButton(offer.card, "RebirthButton", Place::at({0.5f, 0.0f}, {0, 80}, {420, 84}), kPositive);
    ui::caption(watch).addComponent<game::LanguageTextUIHelper>("WATCH_VIDEO", TextTransform::UpperCase);
    // Runs on unscaled time like the card's own animator, or the pulse would stand still while the
    // drive is stopped.
    watch.gameObject()
        .addComponent<engine::Animator>(game::MenuAnimations::pulse())
        .setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    rebirth.RebirthButton = watch;
    // Wakes the root alone; the panel inside was switched off by card() and stays hidden.
    root.setActive(true);
    return rebirth;
}

// The success panel on `canvas`, hidden, with the kinds' icons; with restart and home buttons bound to
// the HUD when one is given.
game::LevelCompleted buildLevelCompletedPanel(Transform& canvas, const char* headingKey,
                                              game::GamePlayUIController* hud) {
    const Card done = card(canvas, "LevelCompleted", "hide", headingKey, kSuccessCardSize);
    game::LevelCompleted panel;
    panel.panel = done.panel;
    panel.animator = done.animator;
    panel.icon = kindIcon(done.card);
    panel.title = ui::label(done.card, "title", Place::at({0.5f, 1.0f}, {0, -270}, {760, 60}), "", 40);
    panel.reward = ui::label(done.card, "reward", Place::at({0.5f, 1.0f}, {0, -350}, {760, 70}), "", 52,
                             engine::TextAnchor::MiddleCenter, kRoadCheer);
    // One sprite for each kind goes along in the record, so the icon can be changed later without
    // another lookup by name.
    panel.driftIco = GameSprites::icon("DriftIcon");
    panel.parkIco = GameSprites::icon("ParkIcon");
    panel.highwayIco = GameSprites::icon("HighwayIcon");
    panel.checkpointIco = GameSprites::icon("CheckpointIcon");
    panel.cityIco = GameSprites::icon("CityIcon");
    // Without a HUD, `restart` and `home` stay unset in the record, so code that uses them has to
    // test them first.
    if (hud) {
        panel.restart = hudButton(done.card, "restart", {-185, kButtonsUnderCard}, "RESTART", kNeutral, *hud,
                                  &game::GamePlayUIController::RestartEvent);
        panel.home = hudButton(done.card, "home", {185, kButtonsUnderCard}, "HOME", kNegative, *hud,
                               &game::GamePlayUIController::HomeEvent);
        // Switched off separately from the panel: showing the panel does not bring the buttons up,
        // each has to be activated as well.
        panel.restart->setActive(false);
        panel.home->setActive(false);
    }
    return panel;
}

// Each call makes a new canvas with the same order and reference size, so offsets mean the same in
// both builders.
Transform& resultCanvas(std::string name) {
    engine::Canvas& canvas = engine::Canvas::create(std::move(name), kResultOrder);
    canvas.setReferenceResolution({1920, 1080});
    return canvas.transform();
}

}  // namespace

game::LevelCompleted buildLevelResultPanel() {
    game::LevelCompleted panel =
        buildLevelCompletedPanel(resultCanvas("LevelResult"), "LEVEL_COMPLETED", nullptr);
    // Replaces the city icon that kindIcon put there.
    panel.icon->setSprite(GameSprites::icon("LevelIcon"));
    return panel;
}

ResultPanels buildResultPanels(game::GamePlayUIController& hud) {
    Transform& screen = resultCanvas("ResultPanels");
    game::LevelCompleted completed = buildLevelCompletedPanel(screen, "TASK_COMPLETED", &hud);
    game::LevelFailed failed = buildLevelFailedPanel(screen, hud);
    // The records are moved in, while the rebirth panel is passed on as a reference to the
    // component in the scene.
    return {std::move(completed), std::move(failed), buildRebirthPanel(screen)};
}

}  // namespace scenes
