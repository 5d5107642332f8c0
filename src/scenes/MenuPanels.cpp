/*
 * Builds the menu's interface in code: the dialog, the money HUD, the main menu column, the demo
 * drive overlay and the settings. The public builders create rects under a parent, attach the game
 * components and hand them references to the widgets they drive. Small helpers above them fix the
 * look of a choice, a title or a volume row. Texts start empty, and most get a language helper
 * with a key. Where a component has to find its fields filled when it wakes, its root is made
 * inactive first and activated, here or by the caller, after the wiring.
 */
#include "scenes/MenuPanels.hpp"

#include <string>
#include <string_view>

#include "localisation/LanguageChangeManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "menus/AttractMode.hpp"
#include "menus/SoundsSliderManager.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "scenes/ResultPanels.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Transform;
using engine::Vec2;
using game::TextTransform;
using ui::Place;
using ui::roundButton;
using namespace palette;
// Keys are bound to captions at the call sites as literals, where the language tests find them.
using ui::caption;

// A root that stays inactive while its fields are set, as a scene would have them before waking.
Transform& inactiveRoot(Transform& parent, std::string name, const Place& place) {
    // Components and children added by the caller land under an object that is already off.
    // Activation is left to the caller: buildMenuUI does it at its end, while the settings roots
    // are returned still hidden.
    Transform& root = ui::rect(parent, std::move(name), place).transform();
    root.gameObject().setActive(false);
    return root;
}

// A frame around a choice: built before its button, so only the rim shows around it.
engine::Image& marker(Transform& parent, std::string name, Vec2 position, Vec2 buttonSize) {
    // The frame is 12 units larger than the button both ways: a 200 by 56 button gets a 212 by 68
    // frame, a rim of 6 on each side. It is no raycast target, so a tap on the rim does not count
    // as one on the choice.
    engine::Image& picture =
        ui::image(parent, std::move(name), Place::at({0.5f, 0.5f}, position, buttonSize + Vec2{12, 12}),
                  Color::white());
    picture.setSprite(GameSprites::roundedPanel());
    picture.setRaycastTarget(false);
    return picture;
}

// The two halves go separate ways: the button receives its caption, the marker is handed to the
// settings panel.
struct Choice {
    engine::Button& button;
    engine::Image& marker;
};

// A choice button framed white while it is the chosen one.
Choice choice(Transform& panel, std::string buttonName, std::string markerName, Vec2 position,
              std::function<void()> onClick) {
    constexpr Vec2 kSize{200, 56};
    engine::Image& frame = marker(panel, std::move(markerName), position, kSize);
    engine::Button& button =
        roundButton(panel, std::move(buttonName), Place::at({0.5f, 0.5f}, position, kSize), kNeutral);
    button.onClick.addListener(std::move(onClick));
    return {button, frame};
}

// Returns the object rather than the text, so that the caller can chain the language helper that
// fills the empty label.
engine::GameObject& title(Transform& panel, std::string name, float y) {
    return ui::label(panel, std::move(name), Place::at({0.5f, 0.5f}, {0, y}, {700, 50}), "", 30).gameObject();
}

// A volume row: caption, slider with a handle, and the percentage.
engine::Slider& volumeRow(Transform& parent, std::string name, float y, engine::Text*& value) {
    // The name is copied here, not moved, because the value label below derives its own name from
    // it. The label comes back through `value`, the slider as the result.
    engine::Slider& slider =
        ui::slider(parent, name, Place::at({0.5f, 1.0f}, {40, y}, {440, 22}), kTrack, kPositive, true);
    value = &ui::label(parent, name + "ValueText", Place::at({0.5f, 1.0f}, {330, y}, {140, 40}), "", 28,
                       engine::TextAnchor::MiddleRight);
    return slider;
}

// The rows hang from the screen's top edge, 80 units apart. They start below the choices: that
// panel is 420 high and centred at -230, so it ends at -440, and the first row's captions begin at
// -480.
void soundSliders(Transform& screen) {
    auto& manager = screen.gameObject().addComponent<game::SoundsSliderManager>();
    engine::Text* musicText = nullptr;
    engine::Text* soundText = nullptr;
    ui::label(screen, "musicTitle", Place::at({0.5f, 1.0f}, {-350, -500}, {260, 40}), "", 28,
              engine::TextAnchor::MiddleLeft)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("MUSIC", TextTransform::Capitalize);
    manager.music = volumeRow(screen, "music", -500, musicText);
    ui::label(screen, "soundTitle", Place::at({0.5f, 1.0f}, {-350, -580}, {260, 40}), "", 28,
              engine::TextAnchor::MiddleLeft)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("SOUND", TextTransform::Capitalize);
    manager.sound = volumeRow(screen, "sound", -580, soundText);
    manager.musicValueText = musicText;
    manager.soundValueText = soundText;
}

// The flag of the language in use; a click steps to the next language.
void languageButton(Transform& column) {
    // Anchored to the column's bottom edge with a negative y, so the row hangs beneath the column
    // instead of taking room from the buttons.
    ui::label(column, "languageTitle", Place::at({0.5f, 0.0f}, {-60, -70}, {200, 40}), "", 28,
              engine::TextAnchor::MiddleRight)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("LANGUAGE", TextTransform::Capitalize);
    engine::Image& flag =
        ui::image(column, "languageButton", Place::at({0.5f, 0.0f}, {110, -70}, {96, 64}), Color::white());
    flag.gameObject().addComponent<game::LanguageChangeManager>();
}

// Declared early because both public settings builders call it; the body stands in the reopened
// unnamed namespace at the end, which is the same namespace within this source.
game::SettingsPanel& settingsPanel(Transform& canvas, const Place& place);

}  // namespace

// The component sits on the root, which is left active; only the shade child, with the box inside
// it, is switched off. Hiding the dialog therefore does not switch off the object that has to show
// it again.
game::DialogPanel& buildDialogPanel(Transform& canvas) {
    Transform& root = ui::rect(canvas, "DialogPanel", Place::fill()).transform();
    engine::Image& shade = ui::image(root, "canvas", Place::fill(), kShade);
    engine::Image& panel =
        ui::image(shade.transform(), "Panel", Place::at({0.5f, 0.5f}, {0, 0}, {640, 360}), kPanel);
    panel.setSprite(GameSprites::roundedPanel());
    Transform& box = panel.transform();
    auto& dialog = root.gameObject().addComponent<game::DialogPanel>();
    dialog.canvas = shade.gameObject();
    dialog.uiTextTitle = ui::label(box, "uiTextTitle", Place::at({0.5f, 1.0f}, {0, -45}, {600, 60}), "", 36);
    dialog.uiTextDescription =
        ui::label(box, "uiTextDescription", Place::at({0.5f, 0.5f}, {0, 20}, {580, 160}), "", 26);
    // The pair sits evenly about the middle: 220 wide at -130 and 130, they leave a gap of 40.
    // Captions and listeners are not set here.
    dialog.uiButtonPositive =
        roundButton(box, "uiButtonPositive", Place::at({0.5f, 0.0f}, {-130, 60}, {220, 64}), kPositive);
    dialog.uiButtonNegative =
        roundButton(box, "uiButtonNegative", Place::at({0.5f, 0.0f}, {130, 60}, {220, 64}), kNegative);
    shade.gameObject().setActive(false);
    return dialog;
}

game::MenuUI& buildMenuUI(Transform& canvas) {
    Transform& root = inactiveRoot(canvas, "MenuUI", Place::fill());
    auto& menu = root.gameObject().addComponent<game::MenuUI>();
    menu.canvasBackground = ui::image(root, "canvasBackground", Place::fill(), kScreen);
    menu.canvasBackground->setSprite(GameSprites::vignette());
    // It covers the whole canvas, so as a raycast target it would take taps meant for things
    // behind the HUD.
    menu.canvasBackground->setRaycastTarget(false);
    engine::Image& money =
        ui::image(root, "moneyPanel", Place::at({1.0f, 1.0f}, {-170, -50}, {300, 64}), kPanel);
    money.setSprite(GameSprites::roundedPanel());
    menu.moneyPanel = money.gameObject();
    menu.moneyText = ui::label(money.transform(), "moneyText", Place::fill(), "", 30);
    menu.levelCompleted = buildLevelResultPanel();
    // Must stay last: waking the HUD before the fields above are set would have it start without
    // its level result.
    root.gameObject().setActive(true);
    return menu;
}

MainMenuButtons buildMainMenu(Transform& parent, game::MenuUIEvents& events) {
    Transform& column =
        ui::rect(parent, "mainMenu", Place::at({0.0f, 0.5f}, {230, 0}, {380, 560})).transform();
    // Rows step by 92 units for buttons 72 high, which leaves 20 between them. From 230 down to
    // -230 the six rows span 532 of the column's 560.
    auto place = [](float y) { return Place::at({0.5f, 0.5f}, {0, y}, {360, 72}); };
    // The members are references filled by position, so this order must match the struct's
    // declaration. Two swapped rows would still compile but give the scene the wrong buttons.
    MainMenuButtons buttons{
        roundButton(column, "levelButton", place(230), kPositive),
        roundButton(column, "playButton", place(138), kPositive),
        roundButton(column, "garageButton", place(46), kNeutral),
        roundButton(column, "settingsButton", place(-46), kNeutral),
        roundButton(column, "freeCashButton", place(-138), kNeutral),
        roundButton(column, "quitButton", place(-230), kNegative),
    };
    caption(buttons.levelButton)
        .addComponent<game::LanguageTextUIHelper>("SELECT_TASK", TextTransform::UpperCase);
    caption(buttons.playButton).addComponent<game::LanguageTextUIHelper>("PLAY", TextTransform::UpperCase);
    caption(buttons.garageButton)
        .addComponent<game::LanguageTextUIHelper>("GARAGE", TextTransform::UpperCase);
    caption(buttons.settingsButton)
        .addComponent<game::LanguageTextUIHelper>("SETTINGS", TextTransform::UpperCase);
    caption(buttons.freeCashButton)
        .addComponent<game::LanguageTextUIHelper>("FREE_CASH", TextTransform::UpperCase);
    caption(buttons.quitButton).addComponent<game::LanguageTextUIHelper>("QUIT", TextTransform::UpperCase);
    languageButton(column);
    // The listeners keep this pointer, so the events object has to outlive the buttons.
    game::MenuUIEvents* target = &events;
    buttons.playButton.onClick.addListener([target] { target->PlayGame(); });
    buttons.freeCashButton.onClick.addListener([target] { target->FreeCash(); });
    buttons.quitButton.onClick.addListener([target] { target->QuitApp(); });
    // The function itself is stored, not called: no overlay exists until the attract mode asks for
    // one.
    column.gameObject().addComponent<game::AttractMode>().showOverlay = buildDemoDriveOverlay;
    return buttons;
}

// Each call creates a new canvas, and nothing is returned to the caller.
void buildDemoDriveOverlay() {
    // Above the driving HUD and its pause menu, below the dialog and the loading screen.
    constexpr int kDemoOrder = 40;
    engine::Canvas& canvas = engine::Canvas::create("DemoDriveCanvas", kDemoOrder);
    canvas.setReferenceResolution({1920.0f, 1080.0f});
    // Clear, but it takes every tap: the tap that ends the demo presses nothing of the HUD beneath.
    engine::Image& cover =
        ui::image(canvas.transform(), "DemoDriveCover", Place::fill(), Color{0.0f, 0.0f, 0.0f, 0.0f});
    // At the foot of the screen, between the steering wheel and the hand brake.
    engine::Image& banner = ui::image(cover.transform(), "DemoDriveBanner",
                                      Place::at({0.5f, 0.0f}, {-90, 95}, {800, 64}), kShade);
    banner.setSprite(GameSprites::roundedPanel());
    // Neither the banner nor its text takes part in raycasts, which leaves the cover as the one
    // target on this canvas.
    banner.setRaycastTarget(false);
    engine::Text& text = ui::label(banner.transform(), "DemoDriveText", Place::fill(), "", 26);
    text.setRaycastTarget(false);
    // Built after the scene load that refreshes every label, so it fills itself in.
    text.gameObject()
        .addComponent<game::LanguageTextUIHelper>("DEMO_DRIVE", TextTransform::UpperCase)
        .UpdateLanguage();
}

game::SettingsPanel& buildSettingsPanel(Transform& canvas) {
    return settingsPanel(canvas, Place::at({0.5f, 0.5f}, {0, 0}, {760, 420}));
}

SettingsScreen buildSettingsScreen(Transform& canvas) {
    Transform& screen = inactiveRoot(canvas, "settingsScreen", Place::at({0.5f, 0.5f}, {0, 0}, {1100, 760}));
    ui::image(screen, "Background", Place::fill(), kPanel).setSprite(GameSprites::roundedPanel());
    // The choices sit on the screen's own background.
    engine::GameObject& choices =
        settingsPanel(screen, Place::at({0.5f, 1.0f}, {0, -230}, {760, 420})).gameObject();
    // Found by the name that settingsPanel gives its backdrop. If that name changes, the lookup
    // yields null and the second backdrop silently stays visible.
    if (Transform* back = choices.transform().find("Background")) back->gameObject().setActive(false);
    // settingsPanel returns its root switched off. Without this, opening the screen would show the
    // volumes but no choices; the screen itself is still off, so nothing appears yet.
    choices.setActive(true);
    soundSliders(screen);
    engine::Button& close =
        roundButton(screen, "settingsCloseButton", Place::at({0.5f, 0.0f}, {0, 70}, {260, 64}), kNegative);
    caption(close).addComponent<game::LanguageTextUIHelper>("BACK", TextTransform::UpperCase);
    return {screen.gameObject(), close};
}

namespace {

// Builds the choices under an inactive root and returns it that way, with the markers already
// assigned. The caller decides on the place and when to activate.
game::SettingsPanel& settingsPanel(Transform& canvas, const Place& place) {
    Transform& root = inactiveRoot(canvas, "SettingsPanel", place);
    ui::image(root, "Background", Place::fill(), kPanel).setSprite(GameSprites::roundedPanel());
    auto& panel = root.gameObject().addComponent<game::SettingsPanel>();
    // Captured by the button listeners. The buttons are children of the object that carries the
    // panel.
    game::SettingsPanel* self = &panel;
    title(root, "qualityTitle", 160)
        .addComponent<game::LanguageTextUIHelper>("GRAPHICS_QUALITY", TextTransform::UpperCase);
    // The three choices stand 250 apart, centred on 20 rather than 0. The rightmost frame ends at
    // 270 + 106 = 376, just inside the 380 that half of a 760 wide panel allows.
    Choice low =
        choice(root, "qualityLowButton", "qualityLow", {-230, 90}, [self] { self->SetQualityLow(); });
    Choice medium =
        choice(root, "qualityMediumButton", "qualityMedium", {20, 90}, [self] { self->SetQualityMedium(); });
    Choice high =
        choice(root, "qualityHighButton", "qualityHigh", {270, 90}, [self] { self->SetQualityHigh(); });
    caption(low.button).addComponent<game::LanguageTextUIHelper>("LOW", TextTransform::Default);
    caption(medium.button).addComponent<game::LanguageTextUIHelper>("MEDIUM", TextTransform::Default);
    caption(high.button).addComponent<game::LanguageTextUIHelper>("HIGH", TextTransform::Default);
    title(root, "steeringTitle", 0)
        .addComponent<game::LanguageTextUIHelper>("STEERING_TYPE", TextTransform::UpperCase);
    Choice wheel = choice(root, "steeringWheelButton", "steeringWheel", {-110, -80},
                          [self] { self->SteeringWheelEvent(); });
    Choice tilt =
        choice(root, "accelerationButton", "acceleration", {200, -80}, [self] { self->AccelerationEvent(); });
    caption(wheel.button).addComponent<game::LanguageTextUIHelper>("STEERING_WHEEL", TextTransform::Default);
    caption(tilt.button).addComponent<game::LanguageTextUIHelper>("TILT", TextTransform::Default);
    // The panel receives the frames, not the buttons: clicks reach it through the listeners, and
    // the frames are what it has to show the current choice with.
    panel.qualityLow = low.marker;
    panel.qualityMedium = medium.marker;
    panel.qualityHigh = high.marker;
    panel.steeringWheel = wheel.marker;
    panel.acceleration = tilt.marker;
    return panel;
}

}  // namespace

}  // namespace scenes
