/*
 * Decides which level is played and sends the player into the driving scene, which is the same for
 * every kind of drive. The choice travels in activeLevel: its mode and settings are what tell one
 * drive from another. The levels are shared pointers, so the active one is the list entry itself,
 * except during a demo drive, when a copy stands in its place.
 */
#include "levels/LevelManager.hpp"

#include <algorithm>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/scene/Singleton.hpp"
#include "services/LoadingManager.hpp"

namespace game {

void LevelManager::setLevels(std::vector<Level> authored) {
    levels.clear();
    for (Level& level : authored)
        levels.push_back(std::make_shared<Level>(std::move(level)));
    // With an empty list the record already held stays, so activeLevel does not become null here.
    if (!levels.empty()) activeLevel = levels.back();
}

void LevelManager::awake() {
    // A duplicate goes with its own object; updating its own list leaves the real manager alone.
    engine::registerSingleton(instance, *this, true);
    UpdateActiveLevel();
}

void LevelManager::UpdateActiveLevel() {
    // status() reads the store anew, so a level completed since the last call is passed over: with
    // the first of three completed, the second becomes active.
    auto open = std::find_if(levels.begin(), levels.end(), [](const std::shared_ptr<Level>& level) {
        return level->status() == LevelStatus::InComplete;
    });
    if (open != levels.end()) activeLevel = *open;
}

void LevelManager::RestartLevel() {
    StartLevelMode(activeLevel->getActiveMode());
}

void LevelManager::loadDrivingScene() {
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(kDrivingScene, true, true);
    else
        engine::log::error("LevelManager: no scene loader to load '" + std::string(kDrivingScene) + "'");
}

void LevelManager::StartLevelMode(LevelType mode) {
    loadDrivingScene();
    // The load takes the following frames, so the driving scene finds the mode already set.
    if (mode != LevelType::Null) activeLevel->startingMode(mode);
}

void LevelManager::StartDemoDrive(LevelType kind) {
    // A second start during a demo would save the demo copy as the player's level and lose the
    // real one.
    if (demoDriving()) return;
    demoLevel_ = std::make_shared<Level>(*activeLevel);
    demoLevel_->startingMode(kind);
    demoLevel_->freeRideEarningMoney = false;
    // Must be saved before activeLevel is replaced; a set playerLevel_ is also what demoDriving()
    // reports.
    playerLevel_ = activeLevel;
    activeLevel = demoLevel_;
    loadDrivingScene();
}

void LevelManager::EndDemoDrive() {
    if (!demoDriving()) return;
    activeLevel = playerLevel_;
    // Ends the demo state, so a repeated call returns at the check above and leaves activeLevel
    // alone.
    playerLevel_.reset();
}

std::shared_ptr<Level> LevelManager::getLevel(int position) const {
    if (position >= 0 && position < levelCount()) return levels[static_cast<std::size_t>(position)];
    engine::log::error("LevelManager: no level at position " + std::to_string(position) + " of " +
                       std::to_string(levelCount()));
    return nullptr;
}

std::shared_ptr<Level> LevelManager::newLevel() {
    auto level = std::make_shared<Level>();
    level->ensureIds();
    levels.push_back(level);
    return level;
}

// Compares addresses, not ids, so a copy such as the demo level is not found.
std::vector<std::shared_ptr<Level>>::const_iterator LevelManager::entryOf(const Level& level) const {
    return std::find_if(levels.begin(), levels.end(),
                        [&](const std::shared_ptr<Level>& entry) { return entry.get() == &level; });
}

int LevelManager::findLevelNo(const Level& level) const {
    auto found = entryOf(level);
    // The first entry gives 0 + 1 = 1, which leaves 0 free to mean "not in the list".
    return found == levels.end() ? 0 : static_cast<int>(found - levels.begin()) + 1;
}

// Gives up the list's share only: a deleted level that is active lives on through activeLevel.
// Without another owner the record is destroyed, and the caller's reference with it.
void LevelManager::deleteLevel(const Level& level) {
    auto found = entryOf(level);
    if (found != levels.end()) levels.erase(found);
}

}  // namespace game
