// The driving scene "Scene" in the city. Its build from content, headless: the whole scene (the layout,
// the traffic network, the city's merged meshes and colliders, the chosen car and the HUD) as a share of
// its 500 ms goal, against the test drive (the same car and HUD on a plain marked ground) as the peer
// that shows what the city itself adds. With a display (run under xvfb-run), whole frames of the city at
// 1280x720 while the car drives down its street, at each quality level: fps, draw calls and triangles,
// and the simulation's share of the 16.7 ms frame apart from the render hook's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/window/Display.hpp"
#include "scenes/DrivingScene.hpp"
#include "scenes/TestDriveScene.hpp"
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

// Loads a scene to the end; false when it did not finish or left no player car.
bool load(Engine& engine, const char* name, SceneBuilder builder) {
    engine.registerScene(name, std::move(builder));
    const auto operation = engine.loadSceneAsync(name);
    for (int i = 0; i < 120 && !operation->isDone(); ++i)
        engine.runFrame(kFrame);
    return operation->isDone() && game::CarMovement::playerCar;
}

void build(benchmark::State& state, const char* name, SceneBuilder builder, bool city) {
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        Engine engine;
        const bool built = load(engine, name, builder);
        total += Clock::now() - start;
        // Both builds must end with the car ready to drive; the city's also with its map and network.
        const bool cityThere = GameObject::find("Map") && game::WaypointSystem::instance &&
                               game::WaypointSystem::instance->getWaypoints().getCount() > 0;
        if (!built || cityThere != city) {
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

void buildTestDrive(benchmark::State& state) {
    build(state, "TestDrive", scenes::buildTestDriveScene, false);
}

template <class... Args>
std::function<void(Args...)> timed(std::function<void(Args...)> hook, Clock::duration& total) {
    return [hook = std::move(hook), &total](Args... args) {
        const auto start = Clock::now();
        hook(args...);
        total += Clock::now() - start;
    };
}

void cityFrames(benchmark::State& state) {
    Quality::setLevel(static_cast<int>(state.range(0)));
    Engine engine;
    display->attach(engine);
    if (!load(engine, "Scene", scenes::buildDrivingScene)) {
        state.SkipWithError("the city was not built");
        return;
    }
    Input::injectKey(Key::W, true);
    for (int i = 0; i < 60; ++i)
        engine.runFrame(kFrame);
    Clock::duration render{}, frames{};
    engine.render = timed(engine.render, render);
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.runFrame(kFrame);
        frames += Clock::now() - start;
        display->present();
        // Down the street and back to the start now and then, so the view stays in the city.
        if (state.iterations() % 240 == 0) Input::injectKey(Key::S, true);
    }
    Input::reset();
    const double n = static_cast<double>(state.iterations());
    const FrameStats& stats = display->renderer().stats();
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["render_ms"] = millis(render) / n;
    state.counters["simulation_share"] = (millis(frames) - millis(render)) / n / kFrameBudgetMs;
}

}  // namespace

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    benchmark::RegisterBenchmark("build_scene/city", buildCityScene)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("build_scene/test_drive_peer", buildTestDrive)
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
    } else {
        std::printf("bench_city: %s; the city's frames need xvfb-run. Building only.\n", error.c_str());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetServices();
    return 0;
}
