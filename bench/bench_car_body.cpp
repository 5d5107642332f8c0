// How long one car body takes to build: the lofted shell, glass house, roof, trim and cockpit meshes of
// each shipped car, reported against the 16.7 ms frame budget (the garage builds five of them inside
// its 300 ms, see bench_garage).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "scenes/CarBodyMesh.hpp"
#include "vehicle/CarContent.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void carBodyBuild(benchmark::State& state) {
    engine::log::setEchoToStderr(false);
    engine::installResources(
        std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    const game::CarContentList cars = game::loadCarContent();
    if (cars.cars.empty()) {
        state.SkipWithError("no shipped cars");
        return;
    }
    std::size_t built = 0;
    int triangles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const game::CarContent& car = cars.cars[built++ % cars.cars.size()];
        const scenes::BodyMeshes body = scenes::buildBodyMeshes(scenes::CarShape::of(car));
        triangles = body.paint->triangleCount() + body.glass->triangleCount() + body.trim->triangleCount() +
                    body.cockpit->triangleCount();
        benchmark::DoNotOptimize(body.paint.get());
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["body_ms"] = ms;
    state.counters["frame_budget_ratio"] = ms / kBudgetMs;
    state.counters["triangles"] = triangles;
    engine::resetServices();
}

}  // namespace

BENCHMARK(carBodyBuild)->Unit(benchmark::kMillisecond);
