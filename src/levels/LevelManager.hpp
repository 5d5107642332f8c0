#pragma once

#include <memory>
#include <vector>

#include "levels/Level.hpp"
#include "platform/scene/Component.hpp"

namespace game {

// Holds the levels in play order and the one being played, and starts every drive. Lives for the
// whole game, so the active level's mode and free-ride settings reach the driving scene and come back.
class LevelManager : public engine::Component {
  public:
    static inline engine::Ref<LevelManager> instance;

    // The scene every level kind is driven in.
    static constexpr const char* kDrivingScene = "Scene";

    // Never empty: an empty record until authored levels arrive.
    std::shared_ptr<Level> activeLevel = std::make_shared<Level>();
    std::vector<std::shared_ptr<Level>> levels;

    // Takes the authored list before the component wakes; until the first update the last level is
    // the active one, which is also where the game stays once every level is completed.
    void setLevels(std::vector<Level> authored);

    void awake() override;

    // The first level whose own status is not completed; with none, the active level stays.
    void UpdateActiveLevel();
    // Replays the kind last started.
    void RestartLevel();
    // Loads the driving scene; a kind other than Null becomes the active level's mode.
    void StartLevelMode(LevelType mode);
    // A demo drive of the main menu: loads the driving scene on a copy of the active level that plays
    // `kind` and earns nothing, so nothing of the player's level changes. EndDemoDrive brings the
    // player's level back once the driving scene has gone; until the next demo the copy stays alive for
    // whatever of that scene still holds it.
    void StartDemoDrive(LevelType kind);
    void EndDemoDrive();
    bool demoDriving() const { return playerLevel_ != nullptr; }

    int levelCount() const { return static_cast<int>(levels.size()); }
    // None (and a log line) for a position outside the list.
    std::shared_ptr<Level> getLevel(int position) const;
    // A new empty level with fresh ids, appended.
    std::shared_ptr<Level> newLevel();
    // 1-based number of the level in the list; 0 when it is not there.
    int findLevelNo(const Level& level) const;
    void deleteLevel(const Level& level);

  private:
    void loadDrivingScene();

    std::shared_ptr<Level> playerLevel_;
    std::shared_ptr<Level> demoLevel_;

    // The list entry holding this very record.
    std::vector<std::shared_ptr<Level>>::const_iterator entryOf(const Level& level) const;
};

}  // namespace game
