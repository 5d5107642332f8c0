/*
 * Builds the level selection panel in code and wires it to its LevelPanel component. The builders
 * create the cards, buttons, slider and switch, store the widgets in the panel's fields, and
 * attach listeners that call the panel's handlers. Those listeners hold a reference that is
 * checked on each click, so they do nothing once the panel is gone. Captions start empty and get a
 * language key from a helper component. The root stays inactive throughout, and the caller gets
 * the panel and its close button, which has no listener yet.
 */
#include "scenes/LevelPanelBuilder.hpp"

#include <functional>
#include <string>
#include <utility>

#include "levels/LevelManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/SpritePainter.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::LevelPanel;
using game::TextTransform;
using ui::caption;
using ui::Place;
using ui::roundButton;
using namespace palette;

// The sizes depend on each other. Four cards 410 wide at a pitch of 426 leave gaps of 16 and span
// 3 * 426 + 410 = 1688, the width of the free-ride box, with 36 to spare on both sides of the 1760
// panel. Downwards, the cards end at -110 - 520 = -630, the box runs from -650 to -900, and the
// close button's top is at -940. Changing one value means checking the others.
constexpr Vec2 kPanelSize{1760, 1040};
constexpr Vec2 kCardSize{410, 520};
constexpr float kCardPitch = 426;
constexpr float kCardsTop = -110;
constexpr float kRowsTop = -112;
constexpr float kRowPitch = 52;
constexpr float kInset = 24;
constexpr float kFreeRidesTop = -650;
constexpr Vec2 kFreeRidesSize{1688, 250};
constexpr float kSettingsLeft = 1010;

// Pivot and anchor at the same corner or edge, so positions count from there.
Place from(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    // Giving the same anchor twice keeps the size fixed, whatever the parent's size. With an
    // anchor at the top, y is negative going down; with one at the right, x is negative going
    // left.
    return {anchor, anchor, position, size, pivot};
}

// A switch: green with the knob right when on, grey with the knob left when off.
engine::SpriteHandle paintSwitch(bool on) {
    // The track is 62 high with a corner radius of 31, so its ends are half circles centred at x
    // 32 and 96. The knob uses the same centres with a radius of 25, which leaves an even rim of
    // 6.
    engine::SpritePainter p(128, 64);
    p.fillRoundedRect({1, 1}, {127, 63}, 31, on ? kPositive : kSwitchOff);
    p.fillCircle({on ? 96.0f : 32.0f, 32}, 25, Color::white());
    return p.toSprite(on ? "SwitchOn" : "SwitchOff");
}

// Both faces are painted once, on the first call, and shared afterwards. The returned reference
// stays valid because the statics are never reassigned.
const engine::SpriteHandle& switchFace(bool on) {
    static const engine::SpriteHandle onFace = paintSwitch(true);
    static const engine::SpriteHandle offFace = paintSwitch(false);
    return on ? onFace : offFace;
}

// Binds a panel method as a click handler. The panel is looked up through the reference at the
// moment of the click, not when the button is built, so a late click on a destroyed panel is
// ignored.
std::function<void()> call(engine::Ref<LevelPanel> panel, void (LevelPanel::*handler)()) {
    return [panel, handler] {
        if (panel) (panel.get()->*handler)();
    };
}

// Reads the setting from the active level each time instead of keeping a copy here; without a
// level manager it counts as off.
bool earningMoney() {
    return game::LevelManager::instance && game::LevelManager::instance->activeLevel->freeRideEarningMoney;
}

// Refers to objects that live in the scene and owns neither. The caller needs the body to add rows
// to, and the title to give it a language key.
struct Card {
    Transform& body;
    GameObject& title;
};

// A task card: its title, the completed mark at the top right and the start button at the bottom.
// `task` names the card's objects after the panel's fields.
Card taskCard(Transform& root, int index, const std::string& task, engine::Ref<engine::Image>& mark,
              std::function<void()> onStart) {
    // Centres the four cards on the panel: indices 0 to 3 give -639, -213, 213 and 639. The outer
    // edges then lie at 639 + 205 = 844 on either side, half of 1688.
    const float x = (static_cast<float>(index) - 1.5f) * kCardPitch;
    Transform& body =
        ui::image(root, task + "Card", from({0.5f, 1}, {x, kCardsTop}, kCardSize, {0.5f, 1}), kCard)
            .transform();
    // The title covers x 24 to 324 of the 410-wide card and the completed mark 330 to 386, so a
    // long title has to fit into 300 to stay clear of the mark.
    GameObject& title = ui::label(body, task + "Title", from({0, 1}, {kInset, -46}, {300, 56}, {0, 0.5f}), "",
                                  32, engine::TextAnchor::MiddleLeft)
                            .gameObject();
    engine::Image& done =
        ui::image(body, task + "Correct", from({1, 1}, {-kInset, -46}, {56, 56}, {1, 0.5f}), Color::white());
    done.setSprite(GameSprites::tick());
    done.setRaycastTarget(false);
    // Stored straight in the panel's field, since the returned card doesn't carry the mark.
    mark = done;
    engine::Button& start =
        roundButton(body, task + "Button", from({0.5f, 0}, {0, kInset}, {340, 76}, {0.5f, 0}), kPositive);
    caption(start).addComponent<game::LanguageTextUIHelper>("PLAY", TextTransform::UpperCase);
    start.onClick.addListener(std::move(onStart));
    return {body, title};
}

// One figure of a card: a small caption on the left, the value on the right. Gives the caption.
GameObject& row(Transform& card, int index, std::string field, engine::Ref<engine::Text>& value) {
    // y is the centre of the row, because both labels have their pivot at mid-height. The caption
    // covers x 24 to 246 and the value 246 to 386, so they meet without overlapping; widening one
    // means narrowing the other.
    const float y = kRowsTop - static_cast<float>(index) * kRowPitch;
    value = ui::label(card, field, from({1, 1}, {-kInset, y}, {140, 44}, {1, 0.5f}), "", 28,
                      engine::TextAnchor::MiddleRight);
    return ui::label(card, field + "Caption", from({0, 1}, {kInset, y}, {222, 44}, {0, 0.5f}), "", 22,
                     engine::TextAnchor::MiddleLeft, kDim)
        .gameObject();
}

void buildTaskCards(Transform& root, LevelPanel& panel) {
    // One reference serves all four cards, as each handler keeps its own copy. The row index alone
    // sets a figure's height on the card, so the indices of a card must be distinct and without
    // gaps.
    const engine::Ref<LevelPanel> target(panel);
    Card checkpoint =
        taskCard(root, 0, "checkpoint", panel.checkpointCorrect, call(target, &LevelPanel::CheckpointEvent));
    checkpoint.title.addComponent<game::LanguageTextUIHelper>("CHECKPOINT", TextTransform::Default);
    row(checkpoint.body, 0, "checkpointReward", panel.checkpointReward)
        .addComponent<game::LanguageTextUIHelper>("REWARD", TextTransform::Capitalize);
    row(checkpoint.body, 1, "checkpointTime", panel.checkpointTime)
        .addComponent<game::LanguageTextUIHelper>("TIME", TextTransform::Capitalize);
    row(checkpoint.body, 2, "checkpointTraffic", panel.checkpointTraffic)
        .addComponent<game::LanguageTextUIHelper>("TRAFFIC", TextTransform::Capitalize);

    Card park = taskCard(root, 1, "park", panel.parkCorrect, call(target, &LevelPanel::ParkEvent));
    park.title.addComponent<game::LanguageTextUIHelper>("PARK", TextTransform::Default);
    row(park.body, 0, "parkReward", panel.parkReward)
        .addComponent<game::LanguageTextUIHelper>("REWARD", TextTransform::Capitalize);
    row(park.body, 1, "parkTime", panel.parkTime)
        .addComponent<game::LanguageTextUIHelper>("TIME", TextTransform::Capitalize);
    row(park.body, 2, "parkTraffic", panel.parkTraffic)
        .addComponent<game::LanguageTextUIHelper>("TRAFFIC", TextTransform::Capitalize);

    Card drift = taskCard(root, 2, "drift", panel.driftCorrect, call(target, &LevelPanel::DriftEvent));
    drift.title.addComponent<game::LanguageTextUIHelper>("DRIFT", TextTransform::Default);
    row(drift.body, 0, "driftReward", panel.driftReward)
        .addComponent<game::LanguageTextUIHelper>("REWARD", TextTransform::Capitalize);
    row(drift.body, 1, "driftTime", panel.driftTime)
        .addComponent<game::LanguageTextUIHelper>("TIME", TextTransform::Capitalize);
    row(drift.body, 2, "driftTraffic", panel.driftTraffic)
        .addComponent<game::LanguageTextUIHelper>("TRAFFIC", TextTransform::Capitalize);
    row(drift.body, 3, "driftScore", panel.driftScore)
        .addComponent<game::LanguageTextUIHelper>("SCORE", TextTransform::Capitalize);

    Card highway =
        taskCard(root, 3, "highway", panel.highwayCorrect, call(target, &LevelPanel::HighwayEvent));
    highway.title.addComponent<game::LanguageTextUIHelper>("HIGHWAY", TextTransform::Default);
    row(highway.body, 0, "highwayReward", panel.highwayReward)
        .addComponent<game::LanguageTextUIHelper>("REWARD", TextTransform::Capitalize);
    row(highway.body, 1, "highwayTime", panel.highwayTime)
        .addComponent<game::LanguageTextUIHelper>("TIME", TextTransform::Capitalize);
    row(highway.body, 2, "highwayTraffic", panel.highwayTraffic)
        .addComponent<game::LanguageTextUIHelper>("TRAFFIC", TextTransform::Capitalize);
    row(highway.body, 3, "highwayDistance", panel.highwayDistance)
        .addComponent<game::LanguageTextUIHelper>("DISTANCE", TextTransform::Capitalize);
    row(highway.body, 4, "highwayDirection", panel.highwayDirection)
        .addComponent<game::LanguageTextUIHelper>("DIRECTION", TextTransform::Capitalize);
    // The last row that fits: its centre is at -112 - 5 * 52 = -372 and its bottom at -394, while
    // the start button's top is at -520 + 24 + 76 = -420. A seventh row would run into the button.
    row(highway.body, 5, "highwayOvertake", panel.highwayOvertake)
        .addComponent<game::LanguageTextUIHelper>("CLOSE_OVERTAKES", TextTransform::Capitalize);
}

engine::Button& freeRideButton(Transform& box, std::string name, int index, std::function<void()> onClick) {
    // Indices 0, 1 and 2 start at 30, 350 and 670. The third button ends at 970, just left of the
    // settings at 1010, so a fourth would cover them.
    const float x = 30 + static_cast<float>(index) * 320;
    engine::Button& button =
        roundButton(box, std::move(name), from({0, 1}, {x, -160}, {300, 90}, {0, 0.5f}), kNeutral);
    button.onClick.addListener(std::move(onClick));
    return button;
}

// A setting's caption in the right half of the free-ride box.
GameObject& settingCaption(Transform& box, std::string name, float y) {
    return ui::label(box, std::move(name), from({0, 1}, {kSettingsLeft, y}, {440, 50}, {0, 0.5f}), "", 28,
                     engine::TextAnchor::MiddleLeft, kDim)
        .gameObject();
}

void buildDensity(Transform& box, LevelPanel& panel) {
    settingCaption(box, "trafficDensityCaption", -50)
        .addComponent<game::LanguageTextUIHelper>("TRAFFIC_DENSITY", TextTransform::Capitalize);
    panel.trafficDensityText =
        ui::label(box, "trafficDensityText", from({1, 1}, {-30, -50}, {140, 50}, {1, 0.5f}), "", 30,
                  engine::TextAnchor::MiddleRight);
    engine::Slider& slider =
        ui::slider(box, "trafficDensity", from({0, 1}, {kSettingsLeft, -110}, {620, 24}, {0, 0.5f}),
                   kCardTrack, kPositive, true);
    // The range and whole steps are set before the listener is added, so a change they cause can't
    // call the panel while its slider field is still unset.
    slider.setMinValue(0);
    slider.setMaxValue(LevelPanel::kMaxDensity);
    slider.setWholeNumbers(true);
    // The new value is ignored here; the panel's method is called without it and has to get the
    // density itself.
    slider.onValueChanged.addListener([target = engine::Ref<LevelPanel>(panel)](float) {
        if (target) target->FreeRideTrafficDensity();
    });
    panel.trafficDensity = slider;
}

// The earning switch: one clickable object over its two faces, only one of which the panel shows.
void buildEarningSwitch(Transform& box, LevelPanel& panel) {
    settingCaption(box, "earningMoneyCaption", -190)
        .addComponent<game::LanguageTextUIHelper>("EARN_MONEY", TextTransform::Capitalize);
    // A fully transparent image that exists to receive the clicks. The faces fill it as children
    // and are no raycast targets, so the click area stays the same whichever face is visible.
    engine::Image& hit =
        ui::image(box, "earningMoneyToggle", from({1, 1}, {-30, -190}, {140, 70}, {1, 0.5f}), Color::clear());
    for (bool on : {true, false}) {
        engine::Image& face = ui::image(hit.transform(), on ? "earningMoneyOpen" : "earningMoneyClose",
                                        Place::fill(), Color::white());
        face.setSprite(switchFace(on));
        face.setRaycastTarget(false);
        (on ? panel.earningMoneyOpen : panel.earningMoneyClose) = face;
    }
    hit.gameObject().addComponent<engine::Button>().onClick.addListener(
        [target = engine::Ref<LevelPanel>(panel)] {
            // Asks for the opposite of the level's current setting, not of the face on show, so
            // the switch follows a change made elsewhere.
            if (target) target->FreeRideEarningMoney(!earningMoney());
        });
}

void buildFreeRides(Transform& root, LevelPanel& panel) {
    Transform& box =
        ui::image(root, "freeRides", from({0.5f, 1}, {0, kFreeRidesTop}, kFreeRidesSize, {0.5f, 1}), kCard)
            .transform();
    ui::label(box, "freeRidesTitle", from({0, 1}, {30, -45}, {600, 56}, {0, 0.5f}), "", 32,
              engine::TextAnchor::MiddleLeft)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("FREE_RIDES", TextTransform::Default);
    // The three rides differ only in position, handler and language key.
    const engine::Ref<LevelPanel> target(panel);
    caption(freeRideButton(box, "freeRideButton", 0, call(target, &LevelPanel::FreeRideEvent)))
        .addComponent<game::LanguageTextUIHelper>("CITY", TextTransform::UpperCase);
    caption(freeRideButton(box, "freeOneWayButton", 1, call(target, &LevelPanel::FreeOneWayEvent)))
        .addComponent<game::LanguageTextUIHelper>("ONE_WAY", TextTransform::UpperCase);
    caption(freeRideButton(box, "freeTwoWayButton", 2, call(target, &LevelPanel::FreeTwoWayEvent)))
        .addComponent<game::LanguageTextUIHelper>("TWO_WAY", TextTransform::UpperCase);
    buildDensity(box, panel);
    buildEarningSwitch(box, panel);
}

}  // namespace

LevelPanelScreen buildLevelPanel(Transform& canvas) {
    engine::Image& back =
        ui::image(canvas, "LevelPanel", Place::at({0.5f, 0.5f}, {0, 0}, kPanelSize), kPanel);
    GameObject& root = back.gameObject();
    // Hidden while its fields are set: the panel refreshes when a menu first shows it.
    root.setActive(false);
    Transform& at = root.transform();
    auto& panel = root.addComponent<LevelPanel>();
    ui::label(at, "title", Place::at({0.5f, 1}, {0, -58}, {900, 70}), "", 46)
        .gameObject()
        .addComponent<game::LanguageTextUIHelper>("SELECT_TASK", TextTransform::UpperCase);
    // The builders fill the panel's fields, so they have to run before anything activates the
    // root. The root is still inactive on return.
    buildTaskCards(at, panel);
    buildFreeRides(at, panel);
    engine::Button& close = roundButton(at, "levelPanelCloseButton",
                                        from({0.5f, 0}, {0, kInset}, {300, 76}, {0.5f, 0}), kNegative);
    caption(close).addComponent<game::LanguageTextUIHelper>("BACK", TextTransform::UpperCase);
    return {panel, close};
}

}  // namespace scenes
