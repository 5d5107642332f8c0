// How long the garage takes to build from its content files: every car assembled with its item models
// and properties, the showroom and the whole menu, until the scene is loaded and its first frame has
// run. Reported against the 16.7 ms frame budget and the 300 ms the garage may take to come up. The
// first build in a process also paints the UI's pictures and makes the meshes, which later ones reuse:
// garageBuildCold is that first build alone, garageBuild the builds after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/GarageScene.hpp"
#include "services/SoundClips.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr double kGarageLimitMs = 300.0;

void garageBuild(benchmark::State& state) {
    engine::log::setEchoToStderr(false);
    engine::installResources(
        std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    double totalMs = 0.0;
    for (auto _ : state) {
        engine::installSettings(engine::SettingsStore::openInMemory());
        engine::Engine engine;
        game::LanguageDataManager::instance().LoadLastSavedData();
        game::startLanguages();
        // The start-up scene makes the sound clips before any scene that plays them.
        engine::AudioClipLibrary& clips = engine::audioClips();
        if (!clips.contains(game::SoundClips::REWARD)) game::SoundClips::createAll(clips);
        engine.registerScene("Garage", scenes::buildGarageScene);
        const auto start = Clock::now();
        const auto operation = engine.loadSceneAsync("Garage");
        while (!operation->isDone())
            engine.runFrame(kFrame);
        engine.runFrame(kFrame);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    const double meanMs = totalMs / static_cast<double>(state.iterations());
    state.counters["build_ms"] = meanMs;
    state.counters["frame_budget_ratio"] = meanMs / kBudgetMs;
    state.counters["limit_ratio"] = meanMs / kGarageLimitMs;
    engine::resetServices();
}

}  // namespace

// Registered first, so that it runs first.
BENCHMARK(garageBuild)
    ->Name("garageBuildCold")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
BENCHMARK(garageBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
