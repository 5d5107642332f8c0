// What the city's traffic costs per car and physics step: 10, 50 and 100 traffic cars of the pool,
// brought to life on the shipped city and its network, each frame one 50 Hz physics step with the
// cars' driving (the whole headless frame: wheels, Bullet, rays, steering). The cost per car must not
// grow with the number of cars: each run prints its cost per car and that cost over the 10-car run's
// (per_car_vs_10; 1 is linear, above 1 worse than linear). The run checks that the cars drive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/CityBuilder.hpp"
#include "scenes/TrafficPool.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/CityLayout.hpp"
#include "traffic/TrafficRandom.hpp"
#include "traffic/WaypointSystem.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 150;
// The cars must be under way in the measured frames: km/h, on average.
constexpr float kLeastMeanSpeed = 15.0f;

std::map<int, double> perCarMicros;

void trafficStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    // The same traffic every run, so that runs compare.
    game::seedTrafficRandom(20261225);
    GameObject::create("LevelManager").addComponent<game::LevelManager>();
    game::LevelManager::instance->activeLevel->startingMode(game::LevelType::FreeRide);
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) {
        state.SkipWithError("no city layout");
        return;
    }
    GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
    scenes::buildCity(*layout);
    std::vector<game::CarAISystem*> cars;
    for (const Ref<GameObject>& car : scenes::buildTrafficPool(count)) {
        car->setActive(true);
        car->getComponent<Rigidbody>()->setIsKinematic(false);
        cars.push_back(car->getComponent<game::CarAISystem>());
    }
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.runFrame(kStep);
    Clock::duration total{};
    float speeds = 0.0f;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.runFrame(kStep);
        total += Clock::now() - start;
        for (const game::CarAISystem* car : cars)
            speeds += car->getSpeedWithoutClamp();
    }
    const double steps = static_cast<double>(state.iterations());
    const float meanSpeed = speeds / static_cast<float>(steps * count);
    if (meanSpeed < kLeastMeanSpeed) {
        state.SkipWithError("the traffic does not drive");
        return;
    }
    const double perCar = std::chrono::duration<double, std::micro>(total).count() / steps / count;
    perCarMicros[count] = perCar;
    state.counters["per_car_us"] = perCar;
    state.counters["mean_kmh"] = meanSpeed;
    if (perCarMicros.count(10)) state.counters["per_car_vs_10"] = perCar / perCarMicros[10];
}

}  // namespace

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    installSettings(SettingsStore::openInMemory());
    benchmark::RegisterBenchmark("traffic_step/cars", trafficStep)
        ->Arg(10)
        ->Arg(50)
        ->Arg(100)
        ->Iterations(1500)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (perCarMicros.count(10) && perCarMicros.count(100))
        std::printf(
            "traffic: %.2f us per car and step with 10 cars, %.2f with 100; 100-car over 10-car per car: "
            "%.2f\n",
            perCarMicros[10], perCarMicros[100], perCarMicros[100] / perCarMicros[10]);
    resetServices();
    return 0;
}
