// The park task: checkpoints in order, then the marked box among parked cars, where the car must stand
// with all four wheels inside for more than a second.
#include <random>

#include "hud/FixedDistance.hpp"
#include "levels/Level.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/time/Time.hpp"
#include "services/SoundManager.hpp"
#include "traffic/CarAISystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

// Name of the child looked up in the template's copy.
constexpr const char* kParkArea = "PARK_AREA";
// Tag a wheel's ray must find on the object it hits.
constexpr const char* kParkGround = "park";
// Within this distance of the box the wheels are checked, metres.
constexpr float kBoxReach = 5.0f;
// Held inside longer than this wins, seconds.
constexpr float kHold = 1.0f;
// Never more parked cars than this.
constexpr int kMostParked = 59;

}  // namespace

// The first stretch builds the box, the marker and the parked cars; each later pass is one frame.
// The pass that shows the box can already measure the car against it.
engine::Routine GameManager::ParkMode() {
    const Park& task = modes::activeLevel().park;
    aiCarCount = task.traffic;
    _timeNumerator =
        startRoutine(TimeCounter(static_cast<float>(task.time), modes::text("PARK"), levelCompleted.parkIco));
    const std::vector<engine::Vec3>& points = task.pointList;
    engine::Transform* area = nullptr;
    if (parkTemplate) {
        // The template itself is left as it is; only the copy is switched on, and the box is
        // looked up inside that copy.
        engine::GameObject& copy = engine::GameObject::instantiate(*parkTemplate);
        copy.setActive(true);
        area = copy.transform().find(kParkArea);
    }
    if (points.empty() || !checkPoint || !area) {
        engine::log::error("GameManager: the park task needs a point, the checkpoint marker and a box " +
                           std::string(kParkArea) + "; it has " + std::to_string(points.size()) + " points");
        co_return;
    }
    const int count = static_cast<int>(points.size());
    int current = 0;
    checkPoint->transform().setPosition(points.front());
    checkPoint->setActive(true);
    // A handle and not the bare pointer, since the loop runs over many frames and ends when the
    // box is destroyed.
    const engine::Ref<engine::GameObject> box(area->gameObject());
    box->setActive(false);
    if (auto* keeper = box->getComponent<FixedDistance>()) keeper->center = gpsPivot;
    const engine::Ref<engine::Animator> animator(box->getComponent<engine::Animator>());
    float hold = 0.0f;
    startScore(0.0f);
    // Runs before the first wait, while create() has yet to take moving cars out of the pool, so
    // the copies are drawn from the full list.
    parkTraffic();
    while (box) {
        if (!box->activeSelf() && reached(checkPoint.get())) {
            if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlayCheckpoint();
            ++current;
            setScore(static_cast<float>(current) / static_cast<float>(count));
            // Unlike the checkpoint task, every point is a checkpoint here. With 2 points the
            // first hit scores 1/2 and moves the marker; the second scores 1 and, as 2 is above 1,
            // shows the box.
            if (current > count - 1) {
                box->setActive(true);
                checkPoint->setActive(false);
            } else {
                checkPoint->transform().setPosition(points[static_cast<std::size_t>(current)]);
            }
        }
        // The distance test comes first, so no wheel rays are cast while the car is still far
        // away.
        if (box->activeSelf() && distanceToPlayer(box.get()) < kBoxReach) {
            const bool inside = wheelsInBox();
            if (animator) animator->setBool("Active", inside);
            // One wheel outside starts the hold over. With frames of 0.25 seconds four inside give
            // exactly 1.0, which is not enough; the fifth gives 1.25 and wins.
            hold = inside ? hold + engine::Time::deltaTime() : 0.0f;
            if (hold > kHold) {
                succeed("PARK", task, levelCompleted.parkIco);
                co_return;
            }
        }
        co_await engine::nextFrame();
    }
}

// Copies of pool cars, braked for good, each on its own park point and turned across it; the pool
// itself stays for the moving traffic.
void GameManager::parkTraffic() {
    // The traffic count is the lower bound, up to the limit: traffic of 20 draws from 20 to 59,
    // traffic of 80 gives 59.
    std::uniform_int_distribution<int> howMany(std::min(aiCarCount, kMostParked), kMostParked);
    const int wanted = howMany(random_);
    int placed = 0;
    for (; placed < wanted && !aiParkPoints.empty() && !aiCarPool.empty(); ++placed) {
        std::uniform_int_distribution<std::size_t> pointAt(0, aiParkPoints.size() - 1);
        std::uniform_int_distribution<std::size_t> carAt(0, aiCarPool.size() - 1);
        const auto point = aiParkPoints.begin() + static_cast<std::ptrdiff_t>(pointAt(random_));
        // The original stays in the pool, so one car may be copied several times.
        const engine::GameObject* original = aiCarPool[carAt(random_)].get();
        // Taken before the erase, which makes point invalid; the erase keeps two cars from being
        // given the same entry.
        const engine::Transform* at = point->get();
        aiParkPoints.erase(point);
        if (!original || !at) continue;
        const engine::Vec3 standing =
            at->position() + engine::Vec3{0.0f, original->transform().position().y, 0.0f};
        engine::GameObject& copy = engine::GameObject::instantiate(*original, standing, at->rotation());
        const engine::Vec3 angles = copy.transform().localEulerAngles();
        // Even odds for either direction: a yaw of 30 degrees becomes 120 or -60.
        const float turn = std::bernoulli_distribution(0.5)(random_) ? 90.0f : -90.0f;
        copy.transform().setLocalEulerAngles(angles + engine::Vec3{0.0f, turn, 0.0f});
        copy.setActive(true);
        if (auto* driver = copy.getComponent<CarAISystem>()) driver->parked = true;
        if (auto* body = copy.getComponent<engine::Rigidbody>()) body->setIsKinematic(false);
    }
    if (placed < wanted)
        engine::log::warning("GameManager: the park points ran out; " + std::to_string(placed) + " of " +
                             std::to_string(wanted) + " parked cars stand");
}

// Each wheel's ray straight down lands on the box's ground; all four are cast.
bool GameManager::wheelsInBox() const {
    CarMovement* car = playerCar ? playerCar->getComponent<CarMovement>() : nullptr;
    if (!car) return false;
    int inside = 0;
    for (Wheel* wheel : car->wheels.all()) {
        // A wheel without a transform is not counted, so with four wheels it keeps the result
        // false.
        if (!wheel->wheelTransform) continue;
        const auto hit = engine::physics().raycast(wheel->wheelTransform->position(), engine::Vec3::down());
        // The tag is read from the one object the ray reports, so something else lying under a
        // wheel keeps that wheel from counting.
        if (hit && hit->gameObject && hit->gameObject->tag() == kParkGround) ++inside;
    }
    return inside == 4;
}

}  // namespace game
