// The driving scene "Scene" in the city. Its build from content, headless: the whole scene (the layout,
// the traffic network, the city's merged meshes and colliders, the highway, every player car with its
// fitted items, the HUD and the game manager waking the active car) as a share of its 500 ms goal,
// against the city alone (the layout, the network and the city's meshes and colliders) as the peer
// that shows what the rest adds. With a display (run under xvfb-run), whole frames of the city at
// 1280x720 while the car drives down its street, at each quality level: fps, draw calls and triangles,
// and the simulation's share of the 16.7 ms frame apart from the render hook's (physics, the traffic
// and the game's code); the same at quality 1 in the city free ride with 50 and 100 traffic cars; and
// the frames of each task of the first level at quality 1 while the task runs, with the first level's
// city free ride, from the same start with the same inputs, as the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hud/RebirthPanel.hpp"
#include "levels/LevelContent.hpp"
#include "levels/LevelManager.hpp"
#include "modes/GameManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "platform/window/Display.hpp"
#include "scenes/CityBuilder.hpp"
#include "scenes/DrivingScene.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBuildGoalMs = 500.0;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

Display* display = nullptr;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Loads a scene to the end; false when it did not finish.
bool load(Engine& engine, const char* name, SceneBuilder builder) {
    engine.registerScene(name, std::move(builder));
    const auto operation = engine.loadSceneAsync(name);
    for (int i = 0; i < 120 && !operation->isDone(); ++i)
        engine.runFrame(kFrame);
    return operation->isDone();
}

// The peer: what the scene builds of the city, and nothing else.
SceneBuild buildCityAlone(Scene&) {
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) co_return;
    GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
    scenes::buildCity(*layout);
}

void build(benchmark::State& state, const char* name, SceneBuilder builder, bool cars) {
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine engine;
        const bool built = load(engine, name, builder);
        total += Clock::now() - start;
        // Both builds must end with the city's map and network; the scene's also with the car ready to
        // drive and every car of the garage standing by.
        const bool cityThere = GameObject::find("Map") && game::WaypointSystem::instance &&
                               game::WaypointSystem::instance->getWaypoints().getCount() > 0;
        const bool carsThere = game::CarMovement::playerCar && game::GameManager::instance &&
                               game::GameManager::instance->PlayerCars.size() >= 5;
        if (!built || !cityThere || carsThere != cars) {
            state.SkipWithError("the scene was not built as expected");
            return;
        }
    }
    const double ms = millis(total) / static_cast<double>(state.iterations());
    state.counters["build_ms"] = ms;
    state.counters["share_of_goal"] = ms / kBuildGoalMs;
}

void buildCityScene(benchmark::State& state) {
    build(state, "Scene", scenes::buildDrivingScene, true);
}

void buildCityPeer(benchmark::State& state) {
    build(state, "City", buildCityAlone, false);
}

// The shipped levels in the level manager, as the game's start-up puts them, and the first one chosen
// to drive `kind`; none when the content has no levels.
game::Level* chooseFirstLevel(game::LevelType kind) {
    std::vector<game::Level> levels = game::loadLevelContent().levels;
    if (levels.empty()) return nullptr;
    const std::string first = levels.front().id;
    GameObject& object = GameObject::create("LevelManager");
    object.setActive(false);
    object.addComponent<game::LevelManager>().setLevels(std::move(levels));
    object.setActive(true);
    game::Level* level = game::LevelManager::instance->activeLevel.get();
    if (!level || level->id != first) return nullptr;
    level->startingMode(kind);
    return level;
}

// Building "Scene" for a task of the first level, as the level panel starts it: the task's markers,
// countdown and traffic (the park task's parked cars too) are all in place when the build ends.
void buildTaskScene(benchmark::State& state) {
    const auto kind = static_cast<game::LevelType>(state.range(0));
    state.SetLabel(std::string(game::levelTypeName(kind)));
    Clock::duration total{};
    for (auto _ : state) {
        Engine engine;
        if (!chooseFirstLevel(kind)) {
            state.SkipWithError("no first level in the content");
            return;
        }
        const auto start = Clock::now();
        const bool built = load(engine, "Scene", scenes::buildDrivingScene);
        total += Clock::now() - start;
        const game::GameManager* manager = game::GameManager::instance.get();
        if (!built || !manager || manager->levelModeStr.empty()) {
            state.SkipWithError("the task did not start");
            return;
        }
    }
    const double ms = millis(total) / static_cast<double>(state.iterations());
    state.counters["build_ms"] = ms;
    state.counters["share_of_goal"] = ms / kBuildGoalMs;
}

template <class... Args>
std::function<void(Args...)> timed(std::function<void(Args...)> hook, Clock::duration& total) {
    return [hook = std::move(hook), &total](Args... args) {
        const auto start = Clock::now();
        hook(args...);
        total += Clock::now() - start;
    };
}

// The drive: four seconds down the street, then four braking and backing up, and again, so that the
// view stays in the same stretch of the city whatever the kind.
void steer(std::int64_t frame) {
    const bool ahead = frame / 240 % 2 == 0;
    Input::injectKey(Key::W, ahead);
    Input::injectKey(Key::S, !ahead);
}

// Whether the task is still being driven: no result or continuation on screen, time running.
bool taskRunning() {
    const game::GameManager* manager = game::GameManager::instance.get();
    const game::RebirthPanel* offer = game::RebirthPanel::instance.get();
    const auto shown = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    return manager && Time::timeScale() == 1.0f && !shown(manager->levelCompleted.panel) &&
           !shown(manager->levelFailed.panel) && !(offer && shown(offer->panel));
}

// Frames of the city while the car drives down its street; with `traffic` cars of the pool brought to
// life by the game manager, as the city free ride at that density does. With a kind, the first level's
// drive of that kind with its own traffic, markers and displays, which must still run at the end.
void runCityFrames(benchmark::State& state, int quality, int traffic,
                   std::optional<game::LevelType> kind = std::nullopt) {
    Quality::setLevel(quality);
    Engine engine;
    display->attach(engine);
    if (traffic > 0 || kind) {
        game::Level* level = chooseFirstLevel(kind.value_or(game::LevelType::FreeRide));
        if (!level) {
            state.SkipWithError("no first level in the content");
            return;
        }
        if (traffic > 0) level->freeRideTrafficDensity = traffic;
    }
    if (!load(engine, "Scene", scenes::buildDrivingScene)) {
        state.SkipWithError("the city was not built");
        return;
    }
    std::int64_t frame = 0;
    for (; frame < 60; ++frame) {
        steer(frame);
        engine.runFrame(kFrame);
    }
    Clock::duration render{}, frames{};
    engine.render = timed(engine.render, render);
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        steer(frame++);
        const auto start = Clock::now();
        engine.runFrame(kFrame);
        frames += Clock::now() - start;
        display->present();
    }
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    Input::reset();
    const double n = static_cast<double>(state.iterations());
    const FrameStats& stats = display->renderer().stats();
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["render_ms"] = millis(render) / n;
    state.counters["simulation_share"] = (millis(frames) - millis(render)) / n / kFrameBudgetMs;
    // The work of every thread, the software rasteriser's too: steadier than fps on a busy machine.
    state.counters["process_cpu_ms"] = cpuMs / n;
    if (kind && kind != game::LevelType::FreeRide && !taskRunning())
        state.SkipWithError("the task ended during the frames");
    if (traffic == 0) return;
    const auto driving = GameObject::findObjectsOfType<game::CarAISystem>();
    state.counters["traffic_cars"] = static_cast<double>(driving.size());
    if (static_cast<int>(driving.size()) != traffic) state.SkipWithError("the traffic did not come to life");
}

void cityFrames(benchmark::State& state) {
    runCityFrames(state, static_cast<int>(state.range(0)), 0);
}

void cityTrafficFrames(benchmark::State& state) {
    runCityFrames(state, 1, static_cast<int>(state.range(0)));
}

void taskFrames(benchmark::State& state) {
    const auto kind = static_cast<game::LevelType>(state.range(0));
    state.SetLabel(std::string(game::levelTypeName(kind)));
    runCityFrames(state, 1, 0, kind);
}

// The peer of the task frames: the first level's city free ride at its own traffic density.
void freeRideFrames(benchmark::State& state) {
    state.SetLabel("FreeRide");
    runCityFrames(state, 1, 0, game::LevelType::FreeRide);
}

}  // namespace

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    benchmark::RegisterBenchmark("build_scene/city", buildCityScene)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("build_scene/city_alone_peer", buildCityPeer)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("build_scene/task", buildTaskScene)
        ->Arg(static_cast<int>(game::LevelType::Checkpoint))
        ->Arg(static_cast<int>(game::LevelType::Park))
        ->Arg(static_cast<int>(game::LevelType::Drift))
        ->Arg(static_cast<int>(game::LevelType::Highway))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    DisplaySettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    std::string error;
    std::unique_ptr<Display> window = Display::open(settings, error);
    if (window) {
        display = window.get();
        benchmark::RegisterBenchmark("city_frame/quality", cityFrames)
            ->DenseRange(1, 3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("task_frame_quality_1/kind", taskFrames)
            ->Arg(static_cast<int>(game::LevelType::Checkpoint))
            ->Arg(static_cast<int>(game::LevelType::Park))
            ->Arg(static_cast<int>(game::LevelType::Drift))
            ->Arg(static_cast<int>(game::LevelType::Highway))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("task_frame_quality_1/free_ride_peer", freeRideFrames)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("city_frame_quality_1/traffic", cityTrafficFrames)
            ->Arg(50)
            ->Arg(100)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    } else {
        std::printf("bench_city: %s; the city's frames need xvfb-run. Building only.\n", error.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetServices();
    return 0;
}
