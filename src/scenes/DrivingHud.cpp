#include "scenes/DrivingHud.hpp"

#include <cmath>
#include <string>

#include "hud/CarDashboards.hpp"
#include "hud/CarSteeringManager.hpp"
#include "hud/GamePlayUIController.hpp"
#include "hud/HoldButton.hpp"
#include "hud/KeyboardDriving.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/PedalPress.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Minimap.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Image;
using engine::Transform;
using engine::Vec2;

using namespace palette;

// The dial's ticks run from lower left clockwise to lower right.
constexpr float kDialStart = 135.0f;
constexpr float kDialSweep = 270.0f;
constexpr float kDialSize = 280.0f;
// Figures stand inside the long ticks, one at each.
constexpr int kDialFigures = 5;
constexpr float kFigureRadius = 72.0f;

Image& sprite(Transform& parent, std::string name, const ui::Place& place,
              const engine::SpriteHandle& picture, Color color = Color::white()) {
    Image& image = ui::image(parent, std::move(name), place, color);
    image.setSprite(picture);
    return image;
}

// Pedal values: full throttle, full brake. A pedal stands on its foot, so it sinks there when pressed.
void pedal(Transform& root, std::string name, Vec2 position, Vec2 size, float value) {
    ui::Place place = ui::Place::at({1, 0}, {position.x, position.y - size.y * 0.5f}, size);
    place.pivot = {0.5f, 0.0f};
    Image& image = sprite(root, std::move(name), place, GameSprites::pedal());
    image.gameObject().addComponent<game::HoldButton>().onHold = [value](bool held) {
        if (game::Pedals::instance) game::Pedals::instance->SetValue(held ? value : 0.0f);
    };
    image.gameObject().addComponent<game::PedalPress>().value = value;
}

// A round button with an icon on it.
Image& iconButton(Transform& root, std::string name, const ui::Place& place, const char* icon) {
    Image& back = sprite(root, std::move(name), place, GameSprites::circle(), kOverlayButton);
    Image& picture = sprite(back.transform(), "Icon", ui::Place::fill(), GameSprites::icon(icon));
    picture.setRaycastTarget(false);
    return back;
}

void buildSteering(Transform& root, game::CarSteeringManager& steering) {
    Image& wheel = sprite(root, "steeringWheelType", ui::Place::at({0, 0}, {250, 250}, {400, 400}),
                          GameSprites::steeringWheel());
    wheel.gameObject().addComponent<game::WheelSteering>();
    steering.steeringWheelType = wheel.gameObject();
}

void buildPedalsAndHandBrake(Transform& root, game::GamePlayUIController& hud) {
    pedal(root, "ThrottlePedal", {-150, 190}, {160, 250}, 1.0f);
    pedal(root, "BrakePedal", {-350, 170}, {190, 210}, -1.0f);
    Image& handBrake =
        iconButton(root, "HandBrakeButton", ui::Place::at({1, 0}, {-560, 140}, {140, 140}), "HandBrake");
    engine::Ref<game::GamePlayUIController> target(hud);
    handBrake.gameObject().addComponent<game::HoldButton>().onHold = [target](bool held) {
        if (target) target->HandBrake(held);
    };
}

using Operation = void (game::GamePlayUIController::*)();

// Clicks on the image call one of the HUD's operations.
void bind(Image& image, game::GamePlayUIController& hud, Operation operation) {
    engine::Ref<game::GamePlayUIController> target(hud);
    image.gameObject().addComponent<engine::Button>().onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
}

// A round button top right that calls one of the HUD's operations.
void hudButton(Transform& root, std::string name, Vec2 position, const char* icon,
               game::GamePlayUIController& hud, Operation operation) {
    bind(iconButton(root, std::move(name), ui::Place::at({1, 1}, position, {140, 140}), icon), hud,
         operation);
}

// A label on a dark strip under the digital display, clear of the dials, hidden until the game manager
// shows it.
engine::Text& counter(Transform& root, std::string name, float x) {
    Image& strip = sprite(root, name + "Panel", ui::Place::at({0.5f, 1}, {x, -225}, {350, 56}),
                          GameSprites::roundedPanel(), kOverlay);
    strip.setRaycastTarget(false);
    return ui::label(strip.transform(), std::move(name), ui::Place::fill(), "", 26);
}

// The labels the road fills in: the wrong-way warning, the driven distance, the close-overtake count and
// the pop-up of each close overtake. The warning and the pop-up wait hidden for the road to show them.
void buildRoadLabels(Transform& root, game::GamePlayUIController& hud) {
    hud.distanceText = counter(root, "distanceText", -182);
    hud.closeOvertakesText = counter(root, "closeOvertakesText", 182);
    engine::Text& wrongWay =
        ui::label(root, "wrongWayText", ui::Place::at({0.5f, 0.5f}, {0, 200}, {900, 110}), "", 84,
                  engine::TextAnchor::MiddleCenter, kRoadWarning);
    wrongWay.gameObject().addComponent<game::LanguageTextUIHelper>("WRONG_WAY",
                                                                   game::TextTransform::UpperCase);
    wrongWay.gameObject().setActive(false);
    hud.wrongWayText = wrongWay;
    engine::Text& popUp =
        ui::label(root, "CloseOvertakeCounterUI", ui::Place::at({0.5f, 0.5f}, {0, 90}, {800, 80}), "", 56,
                  engine::TextAnchor::MiddleCenter, kRoadCheer);
    popUp.gameObject().addComponent<game::LanguageTextUIHelper>("CLOSE_OVERTAKE",
                                                                game::TextTransform::UpperCase);
    popUp.gameObject().setActive(false);
    hud.CloseOvertakeCounterUI = popUp.gameObject();
}

// One of the pause menu's buttons: an icon and a caption by language key.
void pauseButton(Transform& card, std::string name, float y, const char* icon, const char* key, Color color,
                 game::GamePlayUIController& hud, Operation operation) {
    Image& button = sprite(card, std::move(name), ui::Place::at({0.5f, 0.5f}, {0, y}, {420, 84}),
                           GameSprites::roundedPanel(), color);
    bind(button, hud, operation);
    Image& picture = sprite(button.transform(), "Icon", ui::Place::at({0, 0.5f}, {56, 0}, {60, 60}),
                            GameSprites::icon(icon));
    picture.setRaycastTarget(false);
    ui::label(button.transform(), "Text", ui::Place::at({0.5f, 0.5f}, {30, 0}, {300, 70}), "", 36)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>(key, game::TextTransform::UpperCase);
}

// The pause menu over the stopped drive, on a canvas above the HUD's: resume, restart, or leave for the
// garage after a question.
engine::GameObject& buildPausePanel(game::GamePlayUIController& hud) {
    engine::Canvas& canvas = engine::Canvas::create("PauseMenu", 1);
    canvas.setReferenceResolution({1920, 1080});
    Image& shade = ui::image(canvas.transform(), "PausePanel", ui::Place::fill(), kShade);
    Image& card = sprite(shade.transform(), "PauseCard", ui::Place::at({0.5f, 0.5f}, {0, 0}, {560, 520}),
                         GameSprites::roundedPanel(), kPanel);
    Transform& at = card.transform();
    ui::label(at, "PausedTitle", ui::Place::at({0.5f, 1}, {0, -70}, {500, 70}), "", 48)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("PAUSED", game::TextTransform::UpperCase);
    pauseButton(at, "ResumeButton", 70, "Play", "RESUME", kPositive, hud,
                &game::GamePlayUIController::ResumeEvent);
    pauseButton(at, "RestartButton", -40, "Restart", "RESTART", kNeutral, hud,
                &game::GamePlayUIController::RestartEvent);
    pauseButton(at, "MenuButton", -150, "Home", "MENU", kNegative, hud,
                &game::GamePlayUIController::MenuEvent);
    shade.gameObject().setActive(false);
    return shade.gameObject();
}

void buildDigitalDisplay(Transform& root) {
    Image& panel = sprite(root, "DigitalPanel", ui::Place::at({0.5f, 1}, {0, -100}, {440, 170}),
                          GameSprites::roundedPanel(), kOverlay);
    panel.setRaycastTarget(false);
    Transform& at = panel.transform();
    auto& display = panel.gameObject().addComponent<game::ModernDashboard>();
    display.speed = ui::label(at, "speed", ui::Place::at({0.5f, 0.5f}, {-50, 14}, {260, 130}), "00", 110,
                              engine::TextAnchor::MiddleRight);
    ui::label(at, "SpeedUnit", ui::Place::at({0.5f, 0.5f}, {-50, -60}, {260, 40}), "", 30,
              engine::TextAnchor::MiddleRight, kDim)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("SPEED_UNIT", game::TextTransform::Default);
    display.gear = ui::label(at, "gear", ui::Place::at({0.5f, 0.5f}, {140, 14}, {110, 130}), "1", 96);
    ui::label(at, "GearUnit", ui::Place::at({0.5f, 0.5f}, {140, -60}, {110, 40}), "", 30,
              engine::TextAnchor::MiddleCenter, kDim)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("GEAR", game::TextTransform::LowerCase);
}

// The figures at the face's five long ticks, from 0 to the dial's full value, counted in `unit`s.
void dialFigures(Transform& face, int maxValue, int unit) {
    for (int i = 0; i < kDialFigures; ++i) {
        const float angle =
            (kDialStart + 90.0f - kDialSweep * static_cast<float>(i) / (kDialFigures - 1)) * engine::kDeg2Rad;
        const Vec2 at{std::cos(angle) * kFigureRadius, std::sin(angle) * kFigureRadius};
        const int figure = maxValue / unit * i / (kDialFigures - 1);
        ui::label(face, "Figure" + std::to_string(i), ui::Place::at({0.5f, 0.5f}, at, {80, 36}),
                  std::to_string(figure), 26, engine::TextAnchor::MiddleCenter, kDim)
            .setRaycastTarget(false);
    }
}

// A dial face with its figures; the needle starts at the lowest tick.
engine::RectTransform& dial(Transform& root, std::string name, Vec2 position, const char* unitKey,
                            int maxValue, int unit) {
    Image& face = sprite(root, std::move(name), ui::Place::at({0, 1}, position, {kDialSize, kDialSize}),
                         GameSprites::gaugeFace());
    face.setRaycastTarget(false);
    dialFigures(face.transform(), maxValue, unit);
    ui::label(face.transform(), "Unit", ui::Place::at({0.5f, 0.5f}, {0, -100}, {200, 36}), "", 24,
              engine::TextAnchor::MiddleCenter, kDim)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>(unitKey, game::TextTransform::Default);
    return *face.rectTransform();
}

engine::RectTransform& needle(engine::RectTransform& face, std::string name) {
    Image& image =
        sprite(face.transform(), std::move(name),
               ui::Place::at({0.5f, 0.5f}, {0, 0}, {kDialSize / 8, kDialSize}), GameSprites::needle());
    image.setRaycastTarget(false);
    engine::RectTransform& rect = *image.rectTransform();
    rect.setLocalRotationZ(kDialStart);
    return rect;
}

// A dial's full value: at least `value`, rounded up so that its figures come out whole.
int roundedUp(float value, int figureStep) {
    const int step = figureStep * (kDialFigures - 1);
    return static_cast<int>(std::ceil(value / static_cast<float>(step))) * step;
}

// The engine speed counts in thousands; the speed range is the car's top speed, both rounded up to
// whole figures (1000 rpm and 10 km/h apart at least).
void buildDials(Transform& root, const game::CarContent& car) {
    auto& dials = root.gameObject().addComponent<game::CarDashboards>();
    dials.rpmDashboard.maxValue = roundedUp(car.maxEngineRpm, 1000);
    engine::RectTransform& rpmFace =
        dial(root, "RpmDashboard", {170, -170}, "RPM_UNIT", dials.rpmDashboard.maxValue, 1000);
    dials.rpmDashboard.rpmDashboardLine = needle(rpmFace, "rpmDashboardLine");
    dials.rpmDashboard.maxAngle = kDialSweep;
    dials.speedDashboard.maxValue = roundedUp(car.gear.topSpeed(car.engineTorque), 10);
    engine::RectTransform& speedFace =
        dial(root, "SpeedDashboard", {470, -170}, "SPEED_UNIT", dials.speedDashboard.maxValue, 1);
    dials.speedDashboard.speedDashboardLine = needle(speedFace, "speedDashboardLine");
    dials.speedDashboard.maxAngle = kDialSweep;
}

}  // namespace

DrivingHudParts buildDrivingHud(const game::CarContent& car) {
    engine::Canvas& canvas = engine::Canvas::create("DrivingHud");
    canvas.setReferenceResolution({1920, 1080});
    engine::GameObject& controls = engine::GameObject::create("Controls");
    controls.addComponent<game::Pedals>();
    controls.addComponent<game::KeyboardDriving>();
    auto& steering = controls.addComponent<game::CarSteeringManager>();
    // The HUD wakes once its panels and labels are in place.
    engine::GameObject& gamePlayUI = engine::GameObject::create("GamePlayUI");
    gamePlayUI.setActive(false);
    auto& hud = gamePlayUI.addComponent<game::GamePlayUIController>();
    Transform& root = canvas.transform();
    buildSteering(root, steering);
    buildPedalsAndHandBrake(root, hud);
    hudButton(root, "CamChangeButton", {-110, -110}, "Camera", hud,
              &game::GamePlayUIController::CarCameraChange);
    hudButton(root, "HomeButton", {-270, -110}, "Home", hud, &game::GamePlayUIController::HomeEvent);
    hudButton(root, "PauseButton", {-430, -110}, "Pause", hud, &game::GamePlayUIController::PauseEvent);
    buildDigitalDisplay(root);
    buildDials(root, car);
    buildRoadLabels(root, hud);
    const Minimap minimap = buildMinimap(root);
    hud.gamePlayPanel = root.gameObject();
    hud.pausePanel = buildPausePanel(hud);
    gamePlayUI.setActive(true);
    return {minimap, hud};
}

}  // namespace scenes
