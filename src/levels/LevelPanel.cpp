/*
 * Shows the active level in the garage and turns the button events into drives. Each time the
 * panel is enabled, refresh() lets the level manager pick the active level and then fills marks,
 * slider and labels from it. The events go the other way: they write the free-ride settings into
 * that level or ask the manager to start a mode. A missing manager makes each of these a logged
 * no-op, and unset labels and images are skipped.
 */
#include "levels/LevelPanel.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"

namespace game {
namespace {

void setText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

void setShown(const engine::Ref<engine::Image>& mark, bool shown) {
    if (mark) mark->gameObject().setActive(shown);
}

// Paints the image clear instead of switching its object off, so the object stays active, unlike
// the marks in setShown().
void setFace(const engine::Ref<engine::Image>& face, bool shown) {
    if (face) face->setColor(shown ? engine::Color::white() : engine::Color::clear());
}

std::string percent(double value) {
    return formatNumber(value, "00") + "%";
}

std::string figure(int value) {
    return formatNumber(static_cast<std::int64_t>(value), "0000");
}

std::string money(int value) {
    return figure(value) + "$";
}

// Without a language manager the text is empty, which blanks the label instead of leaving an old
// direction on it.
std::string directionText(HighwayDirections directions) {
    LanguageManager* languages = LanguageManager::instance();
    if (!languages) return "";
    if (directions == HighwayDirections::OneDirection)
        return languages->GetKeyValue("ONE_WAY", TextTransform::Default);
    return languages->GetKeyValue("TWO_WAY", TextTransform::Default);
}

// The task record of one of the four task kinds.
const LevelRecord& taskOf(const Level& level, LevelType mode) {
    switch (mode) {
        case LevelType::Drift:
            return level.drift;
        case LevelType::Park:
            return level.park;
        case LevelType::Highway:
            return level.highway;
        // Checkpoint lands here, as would a free ride or Null; startTask() is called with the four
        // task kinds alone, so those do not arise.
        default:
            return level.checkpoint;
    }
}

}  // namespace

// Callers must test the result for nullptr; `action` serves only to word the log line.
LevelManager* LevelPanel::manager(std::string_view action) {
    if (LevelManager::instance) return LevelManager::instance.get();
    engine::log::warning("LevelPanel: no level manager; " + std::string(action) + " ignored");
    return nullptr;
}

void LevelPanel::onEnable() {
    refresh();
}

// Free rides earn money unless the player switches it off.
void LevelPanel::start() {
    FreeRideEarningMoney(true);
}

void LevelPanel::DriftEvent() {
    startTask(LevelType::Drift);
}

void LevelPanel::ParkEvent() {
    startTask(LevelType::Park);
}

void LevelPanel::CheckpointEvent() {
    startTask(LevelType::Checkpoint);
}

void LevelPanel::HighwayEvent() {
    startTask(LevelType::Highway);
}

void LevelPanel::FreeOneWayEvent() {
    startFreeRide(LevelType::FreeOneWay);
}

void LevelPanel::FreeTwoWayEvent() {
    startFreeRide(LevelType::FreeTwoWay);
}

void LevelPanel::FreeRideEvent() {
    startFreeRide(LevelType::FreeRide);
}

void LevelPanel::FreeRideTrafficDensity() {
    LevelManager* levels = manager("the traffic density");
    if (!levels || !trafficDensity) return;
    // Writes the clamped value back so the handle cannot rest below 30 %. It is set without
    // notifying, since a notification would call this handler again.
    trafficDensity->setValueWithoutNotify(std::clamp(trafficDensity->value(), kMinDensity, kMaxDensity));
    const float value = trafficDensity->value();
    // One percent is half a car and the cast drops the fraction: 30 % gives 15 cars, 100 % gives
    // 50, and 75 % gives 37, which refresh() later shows as 74 %.
    levels->activeLevel->freeRideTrafficDensity = static_cast<int>(value * 0.5f);
    setText(trafficDensityText, percent(value));
}

void LevelPanel::FreeRideEarningMoney(bool value) {
    LevelManager* levels = manager("earning money");
    if (!levels) return;
    // Changes the level in memory, then the two faces, so the display follows what the next free
    // ride will use.
    levels->activeLevel->freeRideEarningMoney = value;
    showEarning(value);
}

void LevelPanel::startFreeRide(LevelType mode) {
    if (LevelManager* levels = manager(levelTypeName(mode))) levels->StartLevelMode(mode);
}

// A completed task pays once: its button no longer starts it.
void LevelPanel::startTask(LevelType mode) {
    LevelManager* levels = manager(levelTypeName(mode));
    // Asks the store at the moment of the click and does not rely on the mark shown, which dates
    // from the last refresh().
    if (!levels || taskOf(*levels->activeLevel, mode).status() == LevelStatus::Completed) return;
    levels->StartLevelMode(mode);
}

// A level completed since the last showing gives way to the next before anything is shown.
void LevelPanel::refresh() {
    LevelManager* levels = manager("showing the panel");
    if (!levels) return;
    // Must run before the reference below is taken, because it may point activeLevel at another
    // level.
    levels->UpdateActiveLevel();
    const Level& level = *levels->activeLevel;
    showMarks(level);
    // Showing sets the slider without the handler: it must not rewrite the level's authored density.
    if (trafficDensity) {
        // The reverse of the halving in FreeRideTrafficDensity(): 30 cars put the slider at 60 %.
        trafficDensity->setValueWithoutNotify(static_cast<float>(level.freeRideTrafficDensity) * 2.0f);
        setText(trafficDensityText, percent(trafficDensity->value()));
    }
    // Only displays the stored flag; going through FreeRideEarningMoney() would write it again.
    showEarning(level.freeRideEarningMoney);
    fillLabels(level);
}

void LevelPanel::showMarks(const Level& level) {
    setShown(driftCorrect, level.drift.status() == LevelStatus::Completed);
    setShown(parkCorrect, level.park.status() == LevelStatus::Completed);
    setShown(checkpointCorrect, level.checkpoint.status() == LevelStatus::Completed);
    setShown(highwayCorrect, level.highway.status() == LevelStatus::Completed);
}

void LevelPanel::showEarning(bool earning) {
    // The two faces get opposite values, so one of them is visible at a time.
    setFace(earningMoneyOpen, earning);
    setFace(earningMoneyClose, !earning);
}

void LevelPanel::fillLabels(const Level& level) {
    setText(driftReward, money(level.drift.reward));
    setText(driftTime, figure(level.drift.time));
    // Traffic is stored as a number of cars and shown on the slider's scale of two percent a car:
    // 10 cars read as 20 %. The other tasks do the same.
    setText(driftTraffic, percent(level.drift.traffic * 2.0));
    setText(driftScore, figure(level.drift.driftScore));
    setText(checkpointReward, money(level.checkpoint.reward));
    setText(checkpointTime, figure(level.checkpoint.time));
    setText(checkpointTraffic, percent(level.checkpoint.traffic * 2.0));
    setText(parkReward, money(level.park.reward));
    setText(parkTime, figure(level.park.time));
    setText(parkTraffic, percent(level.park.traffic * 2.0));
    setText(highwayReward, money(level.highway.reward));
    setText(highwayTime, figure(level.highway.time));
    setText(highwayTraffic, percent(level.highway.traffic * 2.0));
    setText(highwayDistance, figure(level.highway.distance));
    setText(highwayDirection, directionText(level.highway.directions));
    setText(highwayOvertake, figure(level.highway.closeTransition));
}

}  // namespace game
