// Whole frames of the driving scene (the car driving down the city's street and back, under the full
// driving HUD) at 1280x720 in a real window at each quality level, and where the frame's time goes, as shares
// of the 16.7 ms budget: simulation_ms is the frame without its render hook (fixed steps with physics_ms of
// Bullet and tyres, the components' updates, layout and audio), render_ms the render hook (3D and UI
// drawing), present_ms the swap. The same frames with the HUD's canvas switched off follow; there
// render_ms is the 3D alone and ui_ms the difference to the frames with the HUD. Between them, the frames
// with the HUD but its minimap hidden give the minimap's own cost (its two top-down views) as minimap_ms;
// draw_calls counts the 3D draws of a frame, every view's. The ceiling (an off-screen buffer of the
// window's size cleared, copied to the window and swapped, see FrameCeiling) runs first; every frame
// reports ceiling_ratio, its whole frame with the swap against the ceiling's.
// Needs a display (run under xvfb-run); without one it says so and exits 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "baseline/FrameCeiling.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/window/Display.hpp"
#include "scenes/DrivingScene.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;

Display* display = nullptr;
// Render-hook time per frame with the HUD, by quality level, for the run without it.
std::map<int, double> renderWithHudMs;
double ceilingMs = 0.0;

double millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The same engine hook, adding the time spent inside it to a total.
template <class... Args>
std::function<void(Args...)> timed(std::function<void(Args...)> hook, Clock::duration& total) {
    return [hook = std::move(hook), &total](Args... args) {
        const auto start = Clock::now();
        hook(args...);
        total += Clock::now() - start;
    };
}

void loadDrivingScene(Engine& engine) {
    engine.registerScene("Scene", scenes::buildDrivingScene);
    const auto operation = engine.loadSceneAsync("Scene");
    for (int i = 0; i < 60 && !operation->isDone(); ++i)
        engine.runFrame(kFrame);
}

enum class Shown { Everything, AllButMinimap, Nothing };

void driveFrames(benchmark::State& state, Shown shown) {
    const int quality = static_cast<int>(state.range(0));
    Quality::setLevel(quality);
    Engine engine;
    display->attach(engine);
    loadDrivingScene(engine);
    if (GameObject* hud = GameObject::find("DrivingHud")) hud->setActive(shown != Shown::Nothing);
    if (GameObject* minimap = GameObject::find("MinimapFrame"))
        minimap->setActive(shown == Shown::Everything);
    // Full throttle down the street, then back now and then: the car keeps moving within the city.
    Input::injectKey(Key::W, true);
    for (int i = 0; i < 120; ++i)
        engine.runFrame(kFrame);
    bool forward = true;
    Clock::duration physics{}, render{}, present{}, frames{};
    engine.physicsStep = timed(engine.physicsStep, physics);
    engine.render = timed(engine.render, render);
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.runFrame(kFrame);
        frames += Clock::now() - start;
        const auto swap = Clock::now();
        display->present();
        present += Clock::now() - swap;
        if (state.iterations() % 240 == 0) {
            forward = !forward;
            Input::injectKey(Key::W, forward);
            Input::injectKey(Key::S, !forward);
        }
    }
    Input::reset();
    const double n = static_cast<double>(state.iterations());
    if (ceilingMs > 0.0) state.counters["ceiling_ratio"] = (millis(frames) + millis(present)) / n / ceilingMs;
    const double renderMs = millis(render) / n;
    const double simulationMs = (millis(frames) - millis(render)) / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["physics_ms"] = millis(physics) / n;
    state.counters["simulation_ms"] = simulationMs;
    state.counters["render_ms"] = renderMs;
    state.counters["present_ms"] = millis(present) / n;
    state.counters["simulation_share"] = simulationMs / kBudgetMs;
    state.counters["render_share"] = renderMs / kBudgetMs;
    if (const Renderer* renderer = Renderer::current())
        state.counters["draw_calls"] = renderer->stats().drawCalls;
    if (shown == Shown::Everything) {
        renderWithHudMs[quality] = renderMs;
    } else if (renderWithHudMs.count(quality)) {
        const double differenceMs = renderWithHudMs[quality] - renderMs;
        const char* name = shown == Shown::Nothing ? "ui" : "minimap";
        state.counters[std::string(name) + "_ms"] = differenceMs;
        state.counters[std::string(name) + "_share"] = differenceMs / kBudgetMs;
    }
}

void ceiling(benchmark::State& state) {
    baseline::FrameCeiling frame(display->renderer().width(), display->renderer().height());
    ceilingMs = frame.measure(state, [] { display->present(); });
}

void withHud(benchmark::State& state) {
    driveFrames(state, Shown::Everything);
}

void withoutMinimap(benchmark::State& state) {
    driveFrames(state, Shown::AllButMinimap);
}

void withoutHud(benchmark::State& state) {
    driveFrames(state, Shown::Nothing);
}

}  // namespace

BENCHMARK(ceiling)->Name("ceiling_frame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(withHud)
    ->Name("drive_frame/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(withoutMinimap)
    ->Name("drive_frame_without_minimap/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(withoutHud)
    ->Name("drive_frame_without_hud/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    DisplaySettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    std::string error;
    std::unique_ptr<Display> window = Display::open(settings, error);
    if (!window) {
        std::printf("bench_frame_drive: %s; run it under xvfb-run. Nothing measured.\n", error.c_str());
        return 0;
    }
    display = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetServices();
    return 0;
}
