// The whole first level played from a fresh save, headless with real physics: the autopilot drives each
// of its four tasks, started by an input script from the level panel, then the garage pays the level,
// the panel moves on to the second level and the money earned buys an upgrade.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "core/Encryption.hpp"
#include "core/SaveKeys.hpp"
#include "levels/LevelType.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/ProgramRun.hpp"
#include "support/SavedMoney.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::count;

struct Task {
    const char* key;   // in the level's record, and the panel's button is key + "Button"
    const char* kind;  // as the game logs it
};
constexpr Task kTasks[] = {
    {"checkpoint", "Checkpoint"}, {"park", "Park"}, {"drift", "Drift"}, {"highway", "Highway"}};

// The blue paint of the car a fresh save drives, the second entry of the paint list.
constexpr const char* kBoughtItem = "coupe_paint_blue";
constexpr int kBoughtPrice = 500;

nlohmann::json firstLevel() {
    std::ifstream in(std::string(REDLINE_SOURCE_RESOURCES) + "/content/levels.json");
    return nlohmann::json::parse(in)["levels"][0];
}

std::string decrypted(engine::SettingsStore& store, const std::string& key) {
    return game::Encryption::Decrypt(store.getString(key));
}

// Each task gets its time limit and room for the loads and the result panel before the next is started.
// The pointer moves now and then, as a player's hand would, so the main menu never goes idle into its
// demo drive while the script waits for a drive to end. The script's lines go in time order.
std::string script(const nlohmann::json& level) {
    std::map<double, std::string> actions;
    double at = 5.0;
    for (const Task& task : kTasks) {
        actions[at] = "click levelButton";
        actions[at + 0.5] = std::string("click ") + task.key + "Button";
        at += level[task.key]["time"].get<int>() + 20.0;
    }
    // The garage counts the level's reward up and pays it; then the panel offers the second level,
    // whose checkpoint run starts, and home again to buy the paint.
    at += 15.0;
    actions[at] = "click levelButton";
    actions[at + 0.5] = "click checkpointButton";
    actions[at + 8.0] = "click HomeButton";
    at += 16.0;
    for (const char* click :
         {"garageButton", "modificationButton", "paintButton", "ScrollViewItem2", "buyButton"}) {
        actions[at] = std::string("click ") + click;
        at += 0.5;
    }
    actions[at + 1.0] = "quit";
    for (double move = 1.25; move < at; move += 10.0)
        actions[move] = "move " + std::to_string(2 + static_cast<int>(move) % 2) + " 2";
    std::ostringstream out;
    for (const auto& [time, action] : actions)
        out << time << ' ' << action << '\n';
    return out.str();
}

TEST(LevelOneProgram, EachTaskByAutopilotPaysOnceThenTheLevelPaysTheNextLevelShowsAndTheMoneyBuys) {
    const nlohmann::json level = firstLevel();
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "level1.txt";
    std::ofstream(file) << script(level);
    // A fixed seed: the traffic and the parked cars are the same on every run.
    const testing_support::ProgramRun run =
        testing_support::runProgram("--headless --ads none --autopilot --seed 2 --script " + file.string() +
                                    " --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("could not be clicked"), std::string::npos) << run.output;

    int earned = 0;
    for (const Task& task : kTasks) {
        const int reward = level[task.key]["reward"].get<int>();
        earned += reward;
        EXPECT_EQ(count(run.output,
                        "Level Completed: " + std::string(task.kind) + " Reward: " + std::to_string(reward)),
                  1u)
            << task.kind << ":\n"
            << run.output;
    }
    const int levelReward = level["reward"].get<int>();
    earned += levelReward;
    EXPECT_EQ(count(run.output, "Level Completed: Level 1 Reward: " + std::to_string(levelReward)), 1u)
        << run.output;
    // The first level's checkpoint run is done, so only the second level's can start from the panel.
    EXPECT_EQ(count(run.output, "Starting Mode: Checkpoint"), 2u) << run.output;

    auto store = engine::SettingsStore::open(dir.path() / "prefs.sqlite");
    const std::string completed(game::levelStatusName(game::LevelStatus::Completed));
    EXPECT_EQ(decrypted(*store, game::SaveKeys::status(level["id"].get<std::string>())), completed);
    for (const Task& task : kTasks)
        EXPECT_EQ(decrypted(*store, game::SaveKeys::status(level[task.key]["id"].get<std::string>())),
                  completed)
            << task.kind;
    EXPECT_EQ(decrypted(*store, kBoughtItem), "Purchased");
    EXPECT_EQ(testing_support::savedMoney(dir.path()), earned - kBoughtPrice);
}

}  // namespace
