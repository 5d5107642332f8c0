// What the game's own driver costs per frame: its decisions alone (route planning and following, the
// look-ahead, the checks of the traffic ahead, the highway's lanes and passes) timed inside whole
// headless frames of the driving scene with its traffic, for the city free ride, the first level's
// checkpoint run, the one-way highway's free ride (lanes and passing) and the highway task (close
// passes). Each run prints the driver's share of its own frames, and its frames against the same scene
// with the same traffic driven by fixed keys (the peer, run just before it), so the figures are ratios.
// The runs check that the car moves among traffic, that the driver pressed something and that the
// road's driving (city or highway) was the one timed. Also one route search across the whole city
// network, between its two points farthest apart, against the free ride's frame with the driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/Autopilot.hpp"
#include "autopilot/CityRoute.hpp"
#include "autopilot/DriveControl.hpp"
#include "levels/LevelContent.hpp"
#include "levels/LevelManager.hpp"
#include "modes/GameManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "scenes/DrivingScene.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/TrafficRandom.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// Frames before the measured ones: the task's countdown is over and the car under way.
constexpr int kWarmUpFrames = 240;
// Ten seconds of driving, each run one scene.
constexpr int kMeasuredFrames = 600;
// The car must cover at least this much ground in the measured frames, metres.
constexpr float kLeastDistance = 5.0f;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// Frame times of the fixed-key peers and of the drives with the autopilot, by kind.
struct PeerFrame {
    double micros;
    double trafficCars;
};
std::map<game::LevelType, PeerFrame> keyFrames;
std::map<game::LevelType, double> driverFrameMicros;

// The shipped levels as the game's start-up puts them, the first chosen to drive `kind`.
bool chooseFirstLevel(game::LevelType kind) {
    std::vector<game::Level> levels = game::loadLevelContent().levels;
    if (levels.empty()) return false;
    GameObject& object = GameObject::create("LevelManager");
    object.setActive(false);
    object.addComponent<game::LevelManager>().setLevels(std::move(levels));
    object.setActive(true);
    game::Level* level = game::LevelManager::instance->activeLevel.get();
    if (!level) return false;
    level->startingMode(kind);
    return true;
}

// The driving scene of `kind`, loaded to the end and driven through its countdown by `frame`.
bool startDrive(Engine& engine, game::LevelType kind, const std::function<void(std::int64_t)>& frame) {
    // The same traffic and parked cars every run, so that runs compare.
    game::seedTrafficRandom(20261225);
    if (!chooseFirstLevel(kind)) return false;
    engine.registerScene("Scene", scenes::buildDrivingScene);
    const auto operation = engine.loadSceneAsync("Scene");
    for (int i = 0; i < 120 && !operation->isDone(); ++i)
        engine.runFrame(kFrame);
    if (!operation->isDone() || !game::CarMovement::playerCar) return false;
    for (std::int64_t i = 0; i < kWarmUpFrames; ++i) {
        frame(i);
        engine.runFrame(kFrame);
    }
    return true;
}

// Whole frames of the scene, each after `beforeFrame`; the mean frame in microseconds, or a negative
// figure (with the run marked) when the car stood still.
double measureFrames(benchmark::State& state, Engine& engine,
                     const std::function<void(std::int64_t)>& beforeFrame) {
    const game::CarMovement& car = *game::CarMovement::playerCar;
    Vec3 last = car.transform().position();
    float distance = 0.0f;
    Clock::duration frames{};
    std::int64_t frame = kWarmUpFrames;
    for (auto _ : state) {
        beforeFrame(frame++);
        const auto start = Clock::now();
        engine.runFrame(kFrame);
        frames += Clock::now() - start;
        const Vec3 at = car.transform().position();
        distance += game::autopilot::flatDistance(last, at);
        last = at;
    }
    state.counters["metres"] = distance;
    const std::size_t traffic = GameObject::findObjectsOfType<game::CarAISystem>().size();
    state.counters["traffic_cars"] = static_cast<double>(traffic);
    if (distance < kLeastDistance) {
        state.SkipWithError("the car did not move");
        return -1.0;
    }
    if (traffic == 0) {
        state.SkipWithError("no traffic in the scene");
        return -1.0;
    }
    const double frameMicros = micros(frames) / static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameMicros;
    return frameMicros;
}

// The peer: the keys held as a player holds them, four seconds ahead, then four braking and backing up,
// so that the car stays among the scene's traffic.
void holdKeys(std::int64_t frame) {
    const bool ahead = frame / 240 % 2 == 0;
    Input::injectKey(Key::W, ahead);
    Input::injectKey(Key::S, !ahead);
}

void keyFrameRun(benchmark::State& state) {
    const auto kind = static_cast<game::LevelType>(state.range(0));
    state.SetLabel(std::string(game::levelTypeName(kind)));
    Engine engine;
    if (!startDrive(engine, kind, holdKeys)) {
        state.SkipWithError("the drive did not start");
        return;
    }
    const double frame = measureFrames(state, engine, holdKeys);
    Input::reset();
    if (frame > 0.0) keyFrames[kind] = {frame, state.counters["traffic_cars"]};
}

bool pressedSomething(const game::DriverInput& input) {
    return input.pedal != 0.0f || input.steering != 0.0f || input.handBrake;
}

void autopilotFrames(benchmark::State& state) {
    const auto kind = static_cast<game::LevelType>(state.range(0));
    state.SetLabel(std::string(game::levelTypeName(kind)));
    Engine engine;
    game::autopilotEveryDrive(engine);
    if (!startDrive(engine, kind, [](std::int64_t) {})) {
        state.SkipWithError("the drive did not start");
        return;
    }
    game::Autopilot* driver = GameObject::findObjectOfType<game::Autopilot>();
    game::CarMovement& car = *game::CarMovement::playerCar;
    if (!driver) {
        state.SkipWithError("no autopilot in the scene");
        return;
    }
    // The driver's own component only hands the car its driving each frame; with it asleep, the car
    // asks a timed call of the same driving instead.
    driver->setEnabled(false);
    Clock::duration driving{};
    int pressed = 0;
    car.hooks.driver = [driver, &driving, &pressed] {
        const auto start = Clock::now();
        const game::DriverInput input = driver->drive();
        driving += Clock::now() - start;
        pressed += pressedSomething(input);
        return input;
    };
    const double frame = measureFrames(state, engine, [](std::int64_t) {});
    car.hooks.driver = nullptr;
    if (frame < 0.0) return;
    const double n = static_cast<double>(state.iterations());
    if (pressed < n / 2) {
        state.SkipWithError("the autopilot pressed nothing");
        return;
    }
    const game::GameManager* manager = game::GameManager::instance.get();
    const bool onHighway = manager && car.transform().parent() == manager->highwayMap.partGroup.get();
    const bool highwayKind = kind == game::LevelType::Highway || kind == game::LevelType::FreeOneWay;
    if (onHighway != highwayKind) {
        state.SkipWithError("the car is not on the road the drive is about");
        return;
    }
    const double drive = micros(driving) / n;
    driverFrameMicros[kind] = frame;
    state.counters["drive_us"] = drive;
    state.counters["share_of_frame"] = drive / frame;
    if (!keyFrames.count(kind)) return;
    // The same scene: the peer's frames carried as many traffic cars.
    if (keyFrames[kind].trafficCars != state.counters["traffic_cars"]) {
        state.SkipWithError("the peer drove among other traffic");
        return;
    }
    state.counters["frame_vs_keys_peer"] = frame / keyFrames[kind].micros;
}

// The two points of the network farthest apart, as the crow flies.
std::pair<Vec3, Vec3> farthestPoints(const game::Waypoints& paths) {
    std::vector<Vec3> points;
    for (int i = 0; i < paths.getCount(); ++i)
        for (const auto& point : paths.get(i)->points)
            points.push_back(point.position);
    std::pair<Vec3, Vec3> best{};
    float longest = -1.0f;
    for (const Vec3& a : points)
        for (const Vec3& b : points)
            if (const float d = game::autopilot::flatDistance(a, b); d > longest) {
                longest = d;
                best = {a, b};
            }
    return best;
}

// A new route from one end of the city to the other, as the driver plans when a task's goal moves or
// the car is pushed off its way.
void replanAcrossCity(benchmark::State& state) {
    Engine engine;
    GameObject::create("WaypointSystem").addComponent<game::WaypointSystem>();
    const game::WaypointSystem* network = game::WaypointSystem::instance.get();
    if (!network || network->getWaypoints().getCount() == 0) {
        state.SkipWithError("no city network");
        return;
    }
    const auto [from, to] = farthestPoints(network->getWaypoints());
    std::size_t points = 0;
    Clock::duration searching{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::vector<game::RoutePoint> route = game::planCityRoute(*network, from, 0.0f, to);
        searching += Clock::now() - start;
        points = route.size();
        benchmark::DoNotOptimize(route.data());
    }
    // A route across the city passes many points; a short or empty one did not search the network.
    if (points < 10) {
        state.SkipWithError("the route did not cross the city");
        return;
    }
    state.counters["route_points"] = static_cast<double>(points);
    state.counters["crow_metres"] = game::autopilot::flatDistance(from, to);
    const double search = micros(searching) / static_cast<double>(state.iterations());
    state.counters["search_us"] = search;
    if (driverFrameMicros.count(game::LevelType::FreeRide))
        state.counters["vs_free_ride_frame"] = search / driverFrameMicros[game::LevelType::FreeRide];
}

void registerDrive(game::LevelType kind) {
    benchmark::RegisterBenchmark("drive_frame/keys_peer", keyFrameRun)
        ->Arg(static_cast<int>(kind))
        ->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("drive_frame/autopilot", autopilotFrames)
        ->Arg(static_cast<int>(kind))
        ->Iterations(kMeasuredFrames)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    installSettings(SettingsStore::openInMemory());
    for (const game::LevelType kind : {game::LevelType::FreeRide, game::LevelType::Checkpoint,
                                       game::LevelType::FreeOneWay, game::LevelType::Highway})
        registerDrive(kind);
    benchmark::RegisterBenchmark("replan/across_city", replanAcrossCity)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetServices();
    return 0;
}
