#include "autopilot/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "autopilot/DriveControl.hpp"
#include "modes/GameManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "traffic/CarAISystem.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using autopilot::approachSpeed;
using autopilot::flatDistance;
using autopilot::headingTowards;
using autopilot::kKmh;
using autopilot::pedalTowards;
using engine::Vec3;

// Corners are taken a little faster than the network's traffic takes them.
constexpr float kCornerMargin = 1.3f;
constexpr float kCityTopSpeed = 65.0f * kKmh;
// How far ahead the route and the traffic are read, metres.
constexpr float kCityReach = 120.0f;
constexpr float kTrafficReach = 40.0f;
// Stop this far behind a car ahead, centre to centre.
constexpr float kFollowGap = 8.0f;
// A route point counts as passed this close, metres.
constexpr float kPassed = 5.0f;
// Off the route by more than this, the driver plans again.
constexpr float kOffRoute = 10.0f;
// Paths with fewer points are the short ones across crossings.
constexpr std::size_t kStreetPoints = 4;
}  // namespace

void autopilotEveryDrive(engine::Engine& engine) {
    engine.addSceneLoadedListener([](const std::string&) {
        if (GameManager::instance) engine::GameObject::create("Autopilot").addComponent<Autopilot>();
    });
}

void Autopilot::update() {
    CarMovement* car = CarMovement::playerCar.get();
    if (!car) return;
    // The HUD hands the car its own driver when it starts, so this one takes the seat back each frame.
    engine::Ref<Autopilot> self(*this);
    car->hooks.driver = [self] { return self ? self->drive() : DriverInput{}; };
    if (car != driven_) {
        driven_ = car;
        hasTarget_ = false;
        route_.clear();
    }
}

DriverInput Autopilot::drive() {
    const CarMovement* car = CarMovement::playerCar.get();
    if (!car || !car->carRb) return {};
    const GameManager* manager = GameManager::instance.get();
    const engine::Transform* road = manager ? manager->highwayMap.partGroup.get() : nullptr;
    if (road && car->transform().parent() == road) return highway_.drive(*car, highwaySpeed * kKmh);
    if (park_.drives(*car)) return park_.drive(*car);
    if (drift_.drives(*car)) return drift_.drive(*car);
    if (WaypointSystem::instance)
        return unstick_.filter(autopilot::forwardSpeed(*car), engine::Time::deltaTime(), driveCity(*car));
    return {};
}

bool Autopilot::taskTarget(Vec3& target, RouteGoal& goal) const {
    goal = RouteGoal::OffStreet;
    if (park_.wayIn(target) || drift_.wayIn(target)) return true;
    goal = RouteGoal::OnStreet;
    const GameManager* manager = GameManager::instance.get();
    if (!manager) return false;
    for (const engine::Ref<engine::GameObject>& marker : {manager->finishPoint, manager->checkPoint}) {
        if (marker && marker->activeSelf()) {
            target = marker->transform().position();
            return true;
        }
    }
    return false;
}

void Autopilot::replan(const CarMovement& car, Vec3 target, RouteGoal goal) {
    target_ = target;
    hasTarget_ = true;
    progress_ = 0;
    routeFrom_ = car.transform().position();
    route_ = planCityRoute(*WaypointSystem::instance, car.transform().position(),
                           car.transform().eulerAngles().y, target, goal);
}

// A free ride goes from one random place of the network to the next.
void Autopilot::pickCruiseTarget(Vec3 from) {
    const Waypoints& paths = WaypointSystem::instance->getWaypoints();
    std::minstd_rand random(static_cast<unsigned>(cruiseSeed_++));
    for (int attempt = 0; attempt < 20 && paths.getCount() > 0; ++attempt) {
        const Waypoint* path =
            paths.get(static_cast<int>(random() % static_cast<unsigned>(paths.getCount())));
        // A street, not one of the short paths across a crossing.
        if (!path || path->points.size() < kStreetPoints) continue;
        const Vec3 at = path->points[path->points.size() / 2].position;
        if (flatDistance(at, from) > 150.0f) {
            target_ = at;
            return;
        }
    }
    target_ = from;
}

Vec3 Autopilot::lookAhead(Vec3 at, float distance) {
    Vec3 from = at;
    for (std::size_t i = progress_; i < route_.size(); ++i) {
        const float step = flatDistance(from, route_[i].position);
        if (step >= distance) return from + (route_[i].position - from) * (distance / step);
        distance -= step;
        from = route_[i].position;
    }
    return from;
}

float Autopilot::trafficLimit(const CarMovement& car, float reach, float width) const {
    const Vec3 at = car.transform().position();
    const float yaw = car.transform().eulerAngles().y;
    const Vec3 ahead = engine::headingDirection(yaw);
    const Vec3 right = engine::headingRight(yaw);
    float limit = kCityTopSpeed;
    for (const CarAISystem* other : engine::GameObject::findObjectsOfType<CarAISystem>()) {
        const Vec3 offset = other->transform().position() - at;
        const float along = engine::dot(offset, ahead);
        if (along <= 0.0f || along > reach || std::fabs(engine::dot(offset, right)) > width) continue;
        if (along < kFollowGap) return 0.0f;
        limit = std::min(limit, other->getSpeed() * kKmh * 0.8f + approachSpeed(0.0f, along - kFollowGap));
    }
    return limit;
}

float Autopilot::safeSpeed(const CarMovement& car) const {
    const Vec3 at = car.transform().position();
    float limit = kCityTopSpeed;
    float distance = 0.0f;
    Vec3 from = at;
    for (std::size_t i = progress_; i < route_.size() && distance < kCityReach; ++i) {
        distance += flatDistance(from, route_[i].position);
        from = route_[i].position;
        limit = std::min(limit, approachSpeed(route_[i].maxSpeed * kKmh * kCornerMargin, distance));
    }
    return std::min(limit, trafficLimit(car, kTrafficReach, 2.0f));
}

DriverInput Autopilot::driveCity(const CarMovement& car) {
    const Vec3 at = car.transform().position();
    Vec3 target;
    RouteGoal goal = RouteGoal::OnStreet;
    if (taskTarget(target, goal)) {
        if (!hasTarget_ || flatDistance(target, target_) > 1.0f) replan(car, target, goal);
    } else if (!hasTarget_ || progress_ + 2 >= route_.size()) {
        pickCruiseTarget(at);
        replan(car, target_, goal);
    }
    while (progress_ + 1 < route_.size()) {
        const Vec3 point = route_[progress_].position;
        const Vec3 next = route_[progress_ + 1].position;
        if (flatDistance(at, point) > kPassed && engine::dot(next - point, at - point) <= 0.0f) break;
        ++progress_;
    }
    if (route_.empty()) return pedalTowards(car.carRb->velocity().magnitude(), 0.0f, 0.0f);
    // Pushed off the route (a collision, a spin): a new one from here. A free ride takes a new goal too,
    // so a goal it keeps missing cannot hold it circling one block.
    // Before the first point the stretch runs from where the car stood when the route was planned: a new
    // route often starts well ahead, and measuring from its own first point would replan every frame.
    const Vec3 previous = progress_ > 0 ? route_[progress_ - 1].position : routeFrom_;
    if (flatDistance(at, route_[progress_].position) >
        kOffRoute + flatDistance(previous, route_[progress_].position)) {
        if (!taskTarget(target, goal)) pickCruiseTarget(at);
        replan(car, target_, goal);
    }
    if (route_.empty()) return pedalTowards(car.carRb->velocity().magnitude(), 0.0f, 0.0f);
    const float speed = car.carRb->velocity().magnitude();
    const Vec3 aim = lookAhead(at, engine::clamp(5.0f + 0.5f * speed, 6.0f, 20.0f));
    const float turn = engine::deltaAngle(car.transform().eulerAngles().y, headingTowards(at, aim));
    return pedalTowards(speed, safeSpeed(car), turn / 25.0f);
}

}  // namespace game
