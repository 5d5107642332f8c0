// Whole frames of the garage (the showroom with the chosen car on its stand under the garage menu) at
// 1280x720 in a real window at each quality level, against the ceiling (an off-screen buffer of the
// window's size cleared, copied to the window and swapped, see FrameCeiling) measured first in the same
// window: ceiling_ratio is a frame with its swap against the ceiling's. draw_calls counts the 3D draws
// of a frame, the shadow pass's included; ui_draw_calls the menu's.
// Needs a display (run under xvfb-run); without one it says so and exits 0.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "baseline/FrameCeiling.hpp"
#include "localisation/LanguageDataManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/window/Display.hpp"
#include "scenes/GarageScene.hpp"
#include "services/SoundClips.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;

Display* display = nullptr;
double ceilingMs = 0.0;

void ceiling(benchmark::State& state) {
    baseline::FrameCeiling frame(display->renderer().width(), display->renderer().height());
    ceilingMs = frame.measure(state, [] { display->present(); });
}

void garageFrames(benchmark::State& state) {
    Quality::setLevel(static_cast<int>(state.range(0)));
    installSettings(SettingsStore::openInMemory());
    Engine engine;
    display->attach(engine);
    game::LanguageDataManager::instance().LoadLastSavedData();
    game::startLanguages();
    AudioClipLibrary& clips = audioClips();
    if (!clips.contains(game::SoundClips::REWARD)) game::SoundClips::createAll(clips);
    engine.registerScene("Garage", scenes::buildGarageScene);
    const auto operation = engine.loadSceneAsync("Garage");
    for (int i = 0; i < 120 && !operation->isDone(); ++i)
        engine.runFrame(kFrame);
    // The menu's entrance animations settle first.
    for (int i = 0; i < 120; ++i)
        engine.runFrame(kFrame);
    Clock::duration total{};
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.runFrame(kFrame);
        display->present();
        total += Clock::now() - start;
    }
    const double n = static_cast<double>(state.iterations());
    const double frameMs = std::chrono::duration<double, std::milli>(total).count() / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["frame_ms"] = frameMs;
    if (ceilingMs > 0.0) state.counters["ceiling_ratio"] = frameMs / ceilingMs;
    const FrameStats& stats = display->renderer().stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ui_draw_calls"] = stats.uiDrawCalls;
}

}  // namespace

BENCHMARK(ceiling)->Name("ceiling_frame")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(garageFrames)
    ->Name("garage_frame/quality")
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
        std::printf("bench_frame_garage: %s; run it under xvfb-run. Nothing measured.\n", error.c_str());
        return 0;
    }
    display = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetServices();
    return 0;
}
