/*
 * Sets up a visit to the driving scene and runs its highway kinds. awake() claims the single
 * instance and calls create(), which places the player car, connects its hooks, starts the chosen
 * kind and only then wakes the traffic. A kind's routine, where it has one, fixes the traffic
 * count in its first stretch; the highway one then handles the road, the finish and the distance
 * once per frame. Callbacks that need the manager hold a handle to it and check it first, so they
 * do nothing once it is gone.
 */
#include "modes/GameManager.hpp"

#include "modes/ModeSupport.hpp"

#include <optional>
#include <string>

#include "core/PrefsManager.hpp"
#include "hud/CarCameras.hpp"
#include "hud/GamePlayUIController.hpp"
#include "hud/MinimapBarManager.hpp"
#include "levels/Level.hpp"
#include "levels/LevelManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Singleton.hpp"
#include "services/DialogPanel.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/GPSSystem.hpp"
#include "vehicle/CloseOvertakeSensor.hpp"

namespace game {
namespace {

using modes::activeLevel;
using modes::chosenLevel;
using modes::text;

std::string freeRideName(std::string_view where) {
    return text("FREE_RIDE") + " (" + text(where) + ")";
}

bool highwayFreeRide(LevelType kind) {
    return kind == LevelType::FreeOneWay || kind == LevelType::FreeTwoWay;
}

// The speed of the traffic car whose object, or one of whose parents, a ray touched.
std::optional<float> trafficSpeed(const engine::GameObject& touched) {
    // The walk begins at the touched object itself and the nearest driver found going up gives the
    // speed, so a hit on a car's child object still finds its car; scenery without a driver yields
    // nullopt.
    for (const engine::Transform* at = &touched.transform(); at; at = at->parent())
        if (const auto* driver = at->gameObject().getComponent<CarAISystem>()) return driver->getSpeed();
    return std::nullopt;
}

void setShown(engine::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

// Switching the parent takes the text and whatever stands beside it in one step. A missing text,
// or one without a parent, changes nothing.
void showParent(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Transform* parent = text ? text->transform().parent() : nullptr)
        parent->gameObject().setActive(shown);
}

}  // namespace

void GameManager::awake() {
    // A manager that is refused the instance stops here, before it touches the shared highway
    // pointer or starts a drive.
    if (!engine::registerSingleton(instance, *this)) return;
    // Points into this object, so onDestroy() has to clear it; it is set before create(), which
    // wakes the traffic cars.
    CarAISystem::highway = &highwayMap;
    create();
}

void GameManager::onDestroy() {
    // Only the registered manager clears the shared state; a refused one would otherwise wipe what
    // the running one still uses.
    if (instance.get() != this) return;
    instance = {};
    CarAISystem::highway = nullptr;
    // This hook is static and would outlast the manager; only a highway drive has set it.
    if (highwayStarted_) CarCameras::highwayRoadRotation = {};
}

void GameManager::references(engine::ReferenceVisitor& visit) {
    visit(aiCarPool);
    visit(aiParkPoints);
    for (Car& car : PlayerCars)
        car.references(visit);
    visit(gpsPivot, checkPoint, finishPoint, parkTemplate, driftScoreText, timeImage, playerCar,
          distanceText);
    levelCompleted.references(visit);
    levelFailed.references(visit);
    visit(highwayMap.parts);
    visit(highwayMap.partGroup, highwayMap.hud.wrongWayText, highwayMap.hud.closeOvertakesText,
          highwayMap.hud.CloseOvertakeCounterUI);
}

const Car* GameManager::getCarWithId(std::string_view id) const {
    // An empty id is replaced by the saved active car's. The returned pointer leads into
    // PlayerCars and holds only while that list is not changed.
    const std::string wanted = id.empty() ? PrefsManager::ActiveCarId() : std::string(id);
    for (const Car& car : PlayerCars)
        if (car.getId() == wanted) return &car;
    return nullptr;
}

void GameManager::create() {
    const Level& level = activeLevel();
    const bool placed = placePlayerCar(level);
    // Needs playerCar, so it follows the placing.
    if (auto* car = placed ? playerCar->getComponent<CarMovement>() : nullptr) attachIncidents(*car);
    startKind(level);
    engine::log::info("Starting Mode: " + std::string(levelTypeName(level.getActiveMode())));
    if (GPSSystem* gps = GPSSystem::instance.get(); gps && placed) gps->setTarget(*playerCar);
    // Last, because it reads aiCarCount and highwayStarted_, which the kind's routine sets before
    // its first wait.
    bringTrafficToLife();
}

// The active car at the level's start, awake; the first player car when the save names one the scene
// does not have.
bool GameManager::placePlayerCar(const Level& level) {
    const Car* car = getCarWithId();
    if (!car && !PlayerCars.empty()) {
        car = &PlayerCars.front();
        engine::log::warning("GameManager: no player car '" + PrefsManager::ActiveCarId() +
                             "' in the scene; driving '" + car->getId() + "'");
    }
    if (!car || !car->car) {
        engine::log::error("GameManager: the scene has no player car to drive");
        return false;
    }
    playerCar = car->car;
    // Without a chosen level the car starts where the scene stands it.
    if (chosenLevel()) {
        engine::Transform& pose = playerCar->transform();
        // The start point lies on the ground; the car keeps the height it was built at, on its wheels.
        pose.setPosition(level.playerStartPoint + engine::Vec3{0.0f, pose.position().y, 0.0f});
        // Only the turn about the vertical axis comes from the level; the tilt the car was built
        // with stays.
        const engine::Vec3 angles = pose.localEulerAngles();
        pose.setLocalEulerAngles({angles.x, level.playerStartYAngle, angles.z});
    }
    playerCar->setActive(true);
    // The highway kinds leave no skid marks; the car asks before its first frame.
    if (auto* driven = playerCar->getComponent<CarMovement>()) {
        const LevelType kind = level.getActiveMode();
        driven->hooks.skidMarks = [kind] { return !CarAISystem::onHighway(kind); };
    }
    return true;
}

// The kinds with a routine set their own traffic count there; the city free ride has none and sets
// it here. A level of kind Null starts nothing and leaves aiCarCount as the scene gave it.
void GameManager::startKind(const Level& level) {
    const LevelType kind = level.getActiveMode();
    MinimapBarManager* bars = MinimapBarManager::instance.get();
    switch (kind) {
        case LevelType::FreeOneWay:
        case LevelType::FreeTwoWay:
            levelModeStr = freeRideName("HIGHWAY");
            levelModeIco = levelCompleted.highwayIco;
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            startRoutine(HighwayMode());
            return;
        case LevelType::FreeRide:
            levelModeStr = freeRideName("CITY");
            levelModeIco = levelCompleted.cityIco;
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            aiCarCount = level.freeRideTrafficDensity;
            return;
        case LevelType::Checkpoint:
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            startRoutine(CheckpointMode());
            return;
        case LevelType::Drift:
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            startRoutine(DriftMode());
            return;
        case LevelType::Park:
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            startRoutine(ParkMode());
            return;
        case LevelType::Highway:
            if (bars) bars->enableBarsOf(kind, level.freeRideEarningMoney);
            startRoutine(HighwayMode());
            return;
        case LevelType::Null:
            return;
    }
}

void GameManager::bringTrafficToLife() {
    int brought = 0;
    while (brought < aiCarCount) {
        if (aiCarPool.empty()) {
            engine::log::warning("GameManager: the traffic pool ran out; " + std::to_string(brought) +
                                 " of " + std::to_string(aiCarCount) + " traffic cars drive");
            return;
        }
        // The range is built anew for each draw because every pick shortens the pool; the removal
        // also keeps an entry from being drawn again.
        std::uniform_int_distribution<std::size_t> pick(0, aiCarPool.size() - 1);
        const auto chosen = aiCarPool.begin() + static_cast<std::ptrdiff_t>(pick(random_));
        engine::GameObject* car = chosen->get();
        aiCarPool.erase(chosen);
        // An empty entry is dropped without being counted: 3 entries with one empty and a wanted
        // count of 3 bring 2 cars and the warning.
        if (!car) continue;
        car->setActive(true);
        if (highwayStarted_)
            if (auto* driver = car->getComponent<CarAISystem>()) driver->RandomHighwayStartPosition();
        if (auto* body = car->getComponent<engine::Rigidbody>()) body->setIsKinematic(false);
        ++brought;
    }
}

engine::Routine GameManager::HighwayMode() {
    const Level& level = activeLevel();
    const LevelType kind = level.getActiveMode();
    setShown(engine::GameObject::find("Map"), false);
    // Comes before the showParent calls, which need the texts taken from the HUD here.
    attachHud();
    highwayMap.Start();
    highwayStarted_ = true;
    aiCarCount = level.highway.traffic;
    highwayMap.setCloseOvertakes(0);
    const bool freeRide = highwayFreeRide(kind);
    // Replaces the task's count set above, as a free ride carries its own density.
    if (freeRide) aiCarCount = level.freeRideTrafficDensity;
    earningFreeRide_ = freeRide && level.freeRideEarningMoney;
    // Distance and overtakes are hidden only in a free ride that earns nothing.
    showParent(distanceText, !freeRide || earningFreeRide_);
    showParent(highwayMap.hud.closeOvertakesText, !freeRide || earningFreeRide_);
    setShown(checkPoint.get(), false);
    setShown(finishPoint.get(), false);
    followRoadWithCameras();
    if (kind == LevelType::Highway || earningFreeRide_) senseCloseOvertakes();
    if (earningFreeRide_) endWreckedRideAsEarned();
    const bool task = kind == LevelType::Highway;
    if (task) placeHighwayFinish(level.highway);
    while (true) {
        // The road is updated first, so the finish parented to it is measured at this frame's
        // place.
        highwayMap.Update();
        if (task && finishPoint && finishPoint->activeSelf() && reached(finishPoint.get())) {
            finishHighway(level.highway);
            co_return;
        }
        showDistance();
        co_await engine::nextFrame();
    }
}

void GameManager::placeHighwayFinish(const Highway& task) {
    _timeNumerator =
        startRoutine(TimeCounter(static_cast<float>(task.time), text("HIGHWAY"), levelCompleted.highwayIco));
    engine::Transform* group = highwayMap.partGroup.get();
    if (!finishPoint || !group || !playerCar) return;
    // Worked out in the road group's space. A distance of 1000 makes ahead 1020; with an unturned,
    // unscaled group at 50 and the car at 60 the local offset is 1030, which transformPoint turns
    // into 1080, so 1020 beyond the car.
    const engine::Vec3 ahead = engine::Vec3::forward() * (static_cast<float>(task.distance) + kFinishBeyond);
    engine::Transform& finish = finishPoint->transform();
    finish.setPosition(group->transformPoint(ahead + playerCar->transform().position() - group->position()));
    finish.setParent(group, true);
    finishPoint->setActive(true);
}

void GameManager::finishHighway(const Highway& task) {
    // Reaching the count exactly is enough: with 10 asked, 10 wins and 9 fails.
    if (highwayMap.CloseOvertakes() >= task.closeTransition) {
        succeed("HIGHWAY", task, levelCompleted.highwayIco);
        return;
    }
    // succeed() stops the countdown itself, but the failing path has to do it here, so that the
    // task cannot run out of time as well.
    if (_timeNumerator) stopRoutine(_timeNumerator);
    _timeNumerator = {};
    failWith(text("OVERTAKE_FAILED"), text("HIGHWAY"), levelCompleted.highwayIco);
}

// The road shows its warnings and counts on the HUD, and leaving the drive ends the free ride.
void GameManager::attachHud() {
    GamePlayUIController* hud = GamePlayUIController::controller.get();
    if (!hud) return;
    highwayMap.hud = {hud->wrongWayText, hud->closeOvertakesText, hud->CloseOvertakeCounterUI};
    distanceText = hud->distanceText;
    engine::Ref<GameManager> self(*this);
    hud->leavingDrive = [self] {
        if (self) self->endFreeRide();
    };
}

void GameManager::followRoadWithCameras() {
    const engine::Ref<engine::Transform> group = highwayMap.partGroup;
    // The lambda holds the group and not the manager; once the group is gone it reports no
    // rotation.
    CarCameras::highwayRoadRotation = [group]() -> std::optional<engine::Quat> {
        if (!group) return std::nullopt;
        return group->rotation();
    };
}

void GameManager::senseCloseOvertakes() {
    CarMovement* car = playerCar ? playerCar->getComponent<CarMovement>() : nullptr;
    if (!car) return;
    CloseOvertakeSensor& sensor = CloseOvertakeSensor::attach(*car);
    sensor.trafficSpeed = trafficSpeed;
    engine::Ref<GameManager> self(*this);
    sensor.counted = [self] {
        if (self) self->highwayMap.setCloseOvertakes(self->highwayMap.CloseOvertakes() + 1);
    };
}

// A wrecked car ends a ride that earns as a completed drive showing what it earned.
void GameManager::endWreckedRideAsEarned() {
    CarMovement* car = playerCar ? playerCar->getComponent<CarMovement>() : nullptr;
    if (!car) return;
    engine::Ref<GameManager> self(*this);
    car->hooks.freeRidePayout = [self] {
        if (!self) return;
        // Read before the payment, so the panel shows the sum as it stood at the wreck: 150 saved
        // shows 150, 150 that could not be saved shows 0.
        const int reward = self->highwayMap.FreeRideHighwayReward();
        // Earnings the save could not take are not shown as won.
        const int paid = self->endFreeRide() ? reward : 0;
        self->startRoutine(
            self->levelCompleted.Init(text("HIGHWAY"), paid, self->levelCompleted.highwayIco, {}, false));
    };
}

void GameManager::showDistance() {
    LanguageManager* language = LanguageManager::instance();
    if (!distanceText || !language) return;
    distanceText->setText(
        language->GetKeyValueWithFormat("DISTANCE_WITH_VALUE", TextTransform::UpperCase,
                                        {formatNumber(static_cast<double>(highwayMap.Distance()), "0000")}));
}

bool GameManager::endFreeRide() {
    // True here means nothing is left to pay. It keeps a ride paid at the wreck from being paid
    // again on leaving.
    if (!earningFreeRide_ || rewardPaid_) return true;
    // A failed write leaves the earnings unpaid, so a later ending may still pay them.
    if (highwayMap.payFreeRideHighwayReward()) {
        rewardPaid_ = true;
        return true;
    }
    engine::log::error("GameManager: the free ride's earnings of " +
                       std::to_string(highwayMap.FreeRideHighwayReward()) + " could not be saved");
    DialogPanel::TellSaveFailed();
    return false;
}

}  // namespace game
