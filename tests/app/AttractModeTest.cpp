// The main menu's attract mode, the whole game in process on a save file: the menu left alone starts a
// silent demo drive by the game's own driver, and whatever ends it, the menu, the save and the levels
// come back exactly as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/DemoDriver.hpp"
#include "autopilot/Autopilot.hpp"
#include "hud/GamePlayUIController.hpp"
#include "levels/LevelManager.hpp"
#include "menus/AttractMode.hpp"
#include "menus/DemoDrive.hpp"
#include "menus/MenuUIEvents.hpp"
#include "modes/GameManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/ui/InputBridge.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/GarageSceneFixture.hpp"
#include "services/DialogPanel.hpp"
#include "services/LoadingManager.hpp"
#include "services/ScreenStack.hpp"
#include "support/ProgramRun.hpp"
#include "support/SavedMoney.hpp"
#include "support/TempDir.hpp"
#include "vehicle/CarMovement.hpp"

namespace {

using game::DemoDrive;
using game::LevelManager;
using game::LevelType;

// Idle menus and demo drives go by fast on this clock; the drive's own physics still steps at 50 Hz.
constexpr float kDt = 0.1f;

// What the player could see of the levels afterwards: the active level, each level's kind and free-ride
// settings.
struct LevelState {
    const game::Level* active;
    std::vector<std::tuple<LevelType, int, bool>> levels;
    bool operator==(const LevelState&) const = default;
};

LevelState levelState() {
    const LevelManager& manager = *LevelManager::instance;
    LevelState state{manager.activeLevel.get(), {}};
    for (const auto& level : manager.levels)
        state.levels.emplace_back(level->getActiveMode(), level->freeRideTrafficDensity,
                                  level->freeRideEarningMoney);
    return state;
}

struct SaveState {
    std::vector<std::string> rows;  // key, kind and value of each, by key
    std::string bytes;              // the file and its write-ahead log
    bool operator==(const SaveState&) const = default;
};

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

SaveState saveState(const std::filesystem::path& file) {
    SaveState state;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM prefs ORDER BY key", -1, &rows, nullptr);
    while (rows && sqlite3_step(rows) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 3; ++column)
            row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, column))) + "|";
        state.rows.push_back(row);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    state.bytes = fileBytes(file) + fileBytes(file.string() + "-wal");
    return state;
}

class AttractMode : public testing_support::GarageSceneFixture {
  protected:
    AttractMode() {
        engine::installSettings(engine::SettingsStore::open(save()));
        engine::settings().setString("Language", "EN");
        app::autopilotForDemoDrives(engine);
        engine.addSceneLoadedListener([this](const std::string& scene) { loads.push_back(scene); });
        engine::Input::reset();
        // Taps reach the UI as they do in the program.
        engine::routeInputToUi();
    }
    ~AttractMode() override {
        engine::AudioListener::setVolume(1.0f);
        engine::Input::reset();
    }

    std::filesystem::path save() const { return dir.path() / "prefs.sqlite"; }

    // The game up at its main menu, with the player's last drive and free-ride choices in the level
    // manager: the demo must leave every one of them alone.
    void startAtTheMenu() {
        startGame();
        game::Level& level = *LevelManager::instance->activeLevel;
        level.startingMode(LevelType::Checkpoint);
        level.freeRideTrafficDensity = 8;
        level.freeRideEarningMoney = true;
        levelsBefore = levelState();
        saveBefore = saveState(save());
        carBefore = shownCarId();
        moneyBefore = textOf("moneyText");
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (float waited = 0.0f; waited < seconds; waited += kDt) {
            if (done()) return true;
            frames(1, kDt);
        }
        return done();
    }

    static bool driving() {
        return DemoDrive::running() && game::GameManager::instance &&
               game::GamePlayUIController::controller && !loadingShown() &&
               engine::GameObject::find("DemoDriveCanvas");
    }
    static bool backAtTheMenu() { return !DemoDrive::running() && game::MenuUI::instance && !loadingShown(); }
    static bool loadingShown() {
        const auto* loader = game::LoadingManager::instance.get();
        return loader && loader->loadingCanvas && loader->loadingCanvas->activeSelf();
    }

    // Idle through the menu's wait into a demo drive that is on screen.
    LevelType idleIntoADemo() {
        const LevelType kind = DemoDrive::nextKind();
        frames(static_cast<int>(game::AttractMode::kIdleSeconds / kDt) - 5, kDt);
        EXPECT_FALSE(DemoDrive::running()) << "the demo waits for the whole idle time";
        EXPECT_TRUE(runUntil(driving, 15.0f)) << "no demo drive came up";
        EXPECT_EQ(LevelManager::instance->activeLevel->getActiveMode(), kind);
        return kind;
    }

    void expectTheMenuAsItWas() {
        ASSERT_TRUE(runUntil(backAtTheMenu, 15.0f)) << "the menu never came back";
        frames(3, kDt);
        EXPECT_EQ(loads.back(), "Garage");
        EXPECT_EQ(game::ScreenStack::instance->depth(), 0u);
        EXPECT_TRUE(shown("playButton"));
        EXPECT_EQ(shownCarId(), carBefore);
        EXPECT_EQ(textOf("moneyText"), moneyBefore);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_TRUE(levelState() == levelsBefore) << "the level manager changed";
        const SaveState after = saveState(save());
        EXPECT_EQ(after.rows, saveBefore.rows);
        EXPECT_TRUE(after.bytes == saveBefore.bytes) << "the save file was written";
    }

    testing_support::TempDir dir;
    std::vector<std::string> loads;
    LevelState levelsBefore;
    SaveState saveBefore;
    std::string carBefore;
    std::string moneyBefore;
};

// The menu sat on through its wait: a drive of the city, silent, at the hands of the game's own driver,
// until a key brings back the menu, the levels and the save exactly as they were.
TEST_F(AttractMode, AnIdleMenuDrivesTheCitySilentlyUntilAKeyBringsEverythingBackAsItWas) {
    startAtTheMenu();
    ASSERT_EQ(idleIntoADemo(), LevelType::FreeRide);
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FALSE(LevelManager::instance->activeLevel->freeRideEarningMoney) << "a demo earns nothing";
    EXPECT_EQ(engine::GameObject::findObjectsOfType<game::Autopilot>().size(), 1u);
    frames(static_cast<int>(8.0f / kDt), kDt);
    ASSERT_TRUE(game::CarMovement::playerCar);
    EXPECT_GT(game::CarMovement::playerCar->getSpeed(), 15.0f) << "the demo's car drives";

    // Escape is also the driving HUD's way home: the demo's ending must be the only one.
    engine::Input::injectKey(engine::Key::Escape, true);
    frames(1, kDt);
    engine::Input::injectKey(engine::Key::Escape, false);
    expectTheMenuAsItWas();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "Garage"), 2) << "the first visit and the one back";
}

// A demo's time ends it; the next one drives the other of city and highway. A tap on the HUD's pause
// button ends it without pausing: the demo's cover takes the tap.
TEST_F(AttractMode, TheDemosDriveCityAndHighwayInTurnAndATapOnTheHudEndsOneWithoutPressingIt) {
    startAtTheMenu();
    const LevelType first = idleIntoADemo();
    ASSERT_TRUE(runUntil([] { return !DemoDrive::running(); }, DemoDrive::kDemoSeconds + 15.0f))
        << "the demo's time ends it";
    expectTheMenuAsItWas();

    const LevelType second = idleIntoADemo();
    EXPECT_EQ(std::set<LevelType>({first, second}),
              std::set<LevelType>({LevelType::FreeRide, LevelType::FreeOneWay}));
    frames(static_cast<int>(5.0f / kDt), kDt);
    ASSERT_TRUE(game::CarMovement::playerCar);
    EXPECT_GT(game::CarMovement::playerCar->getSpeed(), 15.0f) << "the demo's car drives";
    engine::GameObject* pause = engine::GameObject::find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const engine::RectLayout layout = pause->getComponent<engine::RectTransform>()->layout();
    const engine::Vec2 centre = layout.toScreen.apply(layout.rect.center());
    engine::Input::injectPointer({engine::PointerPhase::Down, 0, centre});
    engine::Input::injectPointer({engine::PointerPhase::Up, 0, centre});
    frames(1, kDt);
    ASSERT_TRUE(game::GamePlayUIController::controller);
    EXPECT_FALSE(game::GamePlayUIController::controller->paused());
    expectTheMenuAsItWas();
}

// A player who comes back while the demo's scene still loads gets the menu as soon as that scene is up.
TEST_F(AttractMode, InputWhileTheDemoLoadsBringsTheMenuBackOnceItsSceneIsUp) {
    startAtTheMenu();
    // The garage's own loading screen goes first.
    ASSERT_TRUE(runUntil(DemoDrive::running, game::AttractMode::kIdleSeconds + 5.0f));
    frames(2, kDt);
    ASSERT_TRUE(loadingShown());
    engine::Input::injectPointer({engine::PointerPhase::Down, 0, {600, 300}});
    engine::Input::injectPointer({engine::PointerPhase::Up, 0, {600, 300}});
    expectTheMenuAsItWas();
    EXPECT_EQ(std::count(loads.begin(), loads.end(), "Scene"), 1);
}

// A drive that stops (as a wreck stops it, slowing time to a standstill) ends the demo: its result panel
// is not the demo's to show, and the menu comes back as it was.
TEST_F(AttractMode, ADriveThatStopsEndsTheDemo) {
    startAtTheMenu();
    idleIntoADemo();
    game::GameManager& manager = *game::GameManager::instance;
    bool resultShown = false;
    manager.startRoutine(manager.FinishNumerator([&resultShown] { resultShown = true; }));
    ASSERT_TRUE(runUntil([] { return !DemoDrive::running(); }, 10.0f));
    EXPECT_TRUE(resultShown);
    expectTheMenuAsItWas();
}

// The menu only counts idle time while nobody is there and nothing waits for an answer.
TEST_F(AttractMode, TheMenuWaitsForAWholeIdleTimeWithNothingOnScreenAskingTheWay) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // at a third of the idle time
    };
    const std::vector<Case> cases = {
        {"a key held", [] { engine::Input::injectKey(engine::Key::Space, true); }},
        {"the mouse moved",
         [] {
             engine::Input::injectPointer({engine::PointerPhase::Move, 0, {300, 300}});
         }},
        {"the level panel", [this] { press("levelButton"); }},
        {"the quit question", [this] { press("quitButton"); }},
    };
    startAtTheMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float third = game::AttractMode::kIdleSeconds / 3.0f;
        frames(static_cast<int>(third / kDt), kDt);
        c.meanwhile();
        frames(static_cast<int>(2.5f * third / kDt), kDt);
        EXPECT_FALSE(DemoDrive::running());
        engine::Input::injectKey(engine::Key::Space, false);
        game::ScreenStack::instance->popToMainMenu();
        if (game::DialogPanel::instance->canvas->activeSelf()) press("uiButtonNegative");
        ASSERT_TRUE(shown("playButton"));
    }
    ASSERT_TRUE(runUntil(DemoDrive::running, game::AttractMode::kIdleSeconds + 1.0f));
}

// The program as a player starts it: a gift of money, then the menu left alone until a demo drive
// comes, and a key that ends it. The save keeps the gift and nothing else happens to it.
TEST(AttractModeProgram, AHeadlessRunPlaysADemoByTheAutopilotAndAKeyEndsIt) {
    testing_support::TempDir dir;
    const std::filesystem::path script = dir.path() / "script.txt";
    std::ofstream(script) << "5 click freeCashButton\n45 tap W\n55 quit\n";
    const testing_support::ProgramRun run = testing_support::runProgram(
        "--headless --ads none --dt 0.1 --script " + script.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"Demo drive: FreeRide", "Demo drive: the autopilot takes the wheel", "Starting Mode: FreeRide"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << ": " << run.output;
    const std::size_t demo = run.output.find("Demo drive: FreeRide");
    // Left to itself the demo would drive on well past the end of the run.
    EXPECT_NE(run.output.find("scene loaded: Garage", demo), std::string::npos) << "the key ends the demo";
    EXPECT_EQ(testing_support::savedMoney(dir.path()), game::MenuUIEvents::kFreeCashAmount);
}

}  // namespace
