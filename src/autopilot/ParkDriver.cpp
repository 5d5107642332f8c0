#include "autopilot/ParkDriver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "autopilot/CityRoute.hpp"
#include "autopilot/DriveControl.hpp"
#include "levels/Level.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using autopilot::flatDistance;
using engine::Vec3;

constexpr const char* kParkArea = "PARK_AREA";
constexpr const char* kParkGround = "park";
// Obstacles are looked for at this height, metres: above kerbs, through car bodies.
constexpr float kProbeHeight = 0.6f;
// Half the width of the lane into the box kept clear, metres: a car's half width and some.
constexpr float kLaneHalf = 1.1f;
// The clear place to turn in from has this much room all round, metres.
constexpr float kRoom = 7.0f;
// The clear place lies at least this far from the box, so the car arrives straight.
constexpr float kLeastRunIn = 10.0f;
constexpr float kMostRunIn = 60.0f;
// The clear place starts a stretch of this many metres in line with the box with room all round.
constexpr float kOpenStretch = 8.0f;
// A metre among the parked cars takes as long as this many on the streets.
constexpr float kSlowInLot = 3.0f;
// The city drive hands over this close to the clear place, metres.
constexpr float kTakeOver = 8.0f;
// Speeds along the line, m/s, and the easing to a stop at the centre, m/s^2.
constexpr float kLineUpSpeed = 7.0f;
constexpr float kCreep = 0.6f;
constexpr float kEasing = 2.0f;
// Stopped this close to the centre along the line, the car stays; it backs out when further off the
// line or more askew than this.
constexpr float kAlongSlack = 0.25f;
constexpr float kLateralSlack = 0.3f;
constexpr float kHeadingSlack = 6.0f;
constexpr float kStopped = 0.05f;
// Backing out goes this far from the centre before lining up again.
constexpr float kBackOut = 9.0f;
constexpr float kBackOutSpeed = 1.5f;

// Metres of the city drive from the car to a place; straight across without a network.
float driveThere(const CarMovement& car, Vec3 to) {
    Vec3 from = car.transform().position();
    if (!WaypointSystem::instance) return flatDistance(from, to);
    const std::vector<RoutePoint> route = planCityRoute(
        *WaypointSystem::instance, from, car.transform().eulerAngles().y, to, RouteGoal::OffStreet);
    float length = 0.0f;
    for (const RoutePoint& point : route) {
        length += flatDistance(from, point.position);
        from = point.position;
    }
    return route.empty() ? std::numeric_limits<float>::max() : length;
}

bool isPlayer(const engine::RaycastHit& hit) {
    const CarMovement* car = CarMovement::playerCar.get();
    return car && hit.gameObject && &hit.gameObject->transform().root() == &car->transform().root();
}

// The distance to the first obstacle along the ray, the player's car left out.
float clearance(Vec3 from, Vec3 direction, float reach) {
    for (const engine::RaycastHit& hit : engine::physics().raycastAll(from, direction, reach))
        if (!isPlayer(hit)) return hit.distance;
    return reach;
}

bool allWheelsInBox(const CarMovement& car) {
    for (const Wheel* wheel : autopilot::wheelsOf(car)) {
        if (!wheel->wheelTransform) return false;
        const auto hit = engine::physics().raycast(wheel->wheelTransform->position(), Vec3::down());
        if (!hit || !hit->gameObject || hit->gameObject->tag() != kParkGround) return false;
    }
    return true;
}

}  // namespace

bool ParkDriver::wayIn(Vec3& target) const {
    if (!box_) return false;
    target = centre_ - in_ * open_;
    return true;
}

bool ParkDriver::findBox(const CarMovement& car) {
    if (box_) return true;
    const GameManager* manager = GameManager::instance.get();
    // The box shows once the task's checkpoints are passed, and the checkpoint marker goes.
    if (!manager || modes::activeLevel().getActiveMode() != LevelType::Park || !manager->checkPoint ||
        manager->checkPoint->activeSelf())
        return false;
    engine::GameObject* area = engine::GameObject::find(kParkArea);
    if (!area) return false;
    box_ = engine::Ref<engine::Transform>(area->transform());
    centre_ = area->transform().position();
    const Vec3 forward = area->transform().forward();
    const Vec3 axis = Vec3{forward.x, 0.0f, forward.z}.normalized();
    chooseEnd(car, axis);
    right_ = Vec3{in_.z, 0.0f, -in_.x};
    return true;
}

// In from the end that is the quicker drive: over the streets to its clear place, then slowly in.
void ParkDriver::chooseEnd(const CarMovement& car, Vec3 axis) {
    float best = std::numeric_limits<float>::max();
    for (const Vec3 out : {axis, axis * -1.0f}) {
        const float open = openDistance(out);
        if (open <= 0.0f) continue;
        const float cost = driveThere(car, centre_ + out * open) + open * kSlowInLot;
        if (cost < best) {
            best = cost;
            in_ = out * -1.0f;
            open_ = open;
        }
    }
    if (best < std::numeric_limits<float>::max()) return;
    in_ = axis * -1.0f;
    open_ = kLeastRunIn;
    engine::log::warning("Autopilot: neither end of the park box opens onto clear ground; trying in from " +
                         std::to_string(kLeastRunIn) + " m");
}

bool ParkDriver::openAt(Vec3 at) {
    for (int step = 0; step < 8; ++step)
        if (clearance(at, engine::headingDirection(static_cast<float>(step) * 45.0f), kRoom) < kRoom)
            return false;
    return true;
}

float ParkDriver::openDistance(Vec3 out) const {
    const Vec3 side{out.z, 0.0f, -out.x};
    const Vec3 base = centre_ + Vec3::up() * kProbeHeight;
    float lane = kMostRunIn;
    for (float offset : {-kLaneHalf, 0.0f, kLaneHalf})
        lane = std::min(lane, clearance(base + side * offset, out, kMostRunIn));
    // Open ground, not a gap of empty bays among the parked cars: room all round for a stretch.
    float runFrom = -1.0f;
    for (float distance = kLeastRunIn; distance <= lane; distance += 1.0f) {
        if (!openAt(base + out * distance))
            runFrom = -1.0f;
        else if (runFrom < 0.0f)
            runFrom = distance;
        if (runFrom >= 0.0f && distance - runFrom >= kOpenStretch) return runFrom;
    }
    return 0.0f;
}

float ParkDriver::along(const CarMovement& car) const {
    return engine::dot(autopilot::wheelCentre(car) - centre_, in_);
}

float ParkDriver::lateral(const CarMovement& car) const {
    return engine::dot(autopilot::wheelCentre(car) - centre_, right_);
}

float ParkDriver::headingOff(const CarMovement& car) const {
    return engine::deltaAngle(autopilot::headingTowards(Vec3::zero(), in_), car.transform().eulerAngles().y);
}

bool ParkDriver::drives(const CarMovement& car) {
    if (!findBox(car)) return false;
    if (phase_ == Phase::Approach) {
        Vec3 target;
        wayIn(target);
        const bool inLine = along(car) > -open_ - 2.0f && std::fabs(lateral(car)) < 2.0f &&
                            std::fabs(headingOff(car)) < 30.0f;
        if (flatDistance(car.transform().position(), target) < kTakeOver || inLine) phase_ = Phase::LineUp;
    }
    return phase_ != Phase::Approach;
}

DriverInput ParkDriver::drive(const CarMovement& car) {
    switch (phase_) {
        case Phase::Approach:
        case Phase::LineUp:
            return lineUp(car);
        case Phase::Settle:
            return settle(car);
        case Phase::Nudge:
            return nudge(car);
        case Phase::BackOut:
            return backOut(car);
        case Phase::Hold:
            break;
    }
    return autopilot::manoeuvreTowards(autopilot::forwardSpeed(car), 0.0f, 0.0f);
}

// Pure pursuit of a point on the line ahead of the car, easing to a stop at the box's centre.
DriverInput ParkDriver::lineUp(const CarMovement& car) {
    const float speed = autopilot::forwardSpeed(car);
    const float left = -along(car);
    if (left <= kAlongSlack * 0.5f) {
        phase_ = Phase::Settle;
        return settle(car);
    }
    const float ahead = engine::clamp(2.5f + 0.6f * std::fabs(speed), 3.0f, 7.0f);
    const Vec3 aim = centre_ + in_ * (along(car) + ahead);
    float wanted = engine::clamp(std::sqrt(2.0f * kEasing * left), kCreep, kLineUpSpeed);
    // Far off the line's heading the car turns tight, so slowly.
    if (std::fabs(headingOff(car)) > 45.0f) wanted = std::min(wanted, 2.5f);
    return autopilot::manoeuvreTowards(speed, wanted, autopilot::steeringTowards(car, aim));
}

// Stopped: held when all four wheels are in, moved up or back along the line when only that is off,
// backed out otherwise.
DriverInput ParkDriver::settle(const CarMovement& car) {
    const float speed = autopilot::forwardSpeed(car);
    const DriverInput hold = autopilot::manoeuvreTowards(speed, 0.0f, 0.0f);
    if (std::fabs(speed) > kStopped) return hold;
    const float off = along(car);
    if (allWheelsInBox(car) && std::fabs(off) < kAlongSlack * 2.0f) {
        phase_ = Phase::Hold;
        return hold;
    }
    if (std::fabs(lateral(car)) > kLateralSlack || std::fabs(headingOff(car)) > kHeadingSlack) {
        phase_ = Phase::BackOut;
        return backOut(car);
    }
    if (std::fabs(off) < kAlongSlack) return hold;
    phase_ = Phase::Nudge;
    return nudge(car);
}

// Straight along the line by a short way, forwards or backwards, slowly, the wheels held straight.
DriverInput ParkDriver::nudge(const CarMovement& car) {
    const float speed = autopilot::forwardSpeed(car);
    const float off = along(car);
    if (std::fabs(off) < kAlongSlack * 0.5f) {
        phase_ = Phase::Settle;
        return settle(car);
    }
    return autopilot::manoeuvreTowards(speed, off > 0.0f ? -kCreep : kCreep, 0.0f);
}

DriverInput ParkDriver::backOut(const CarMovement& car) {
    const float speed = autopilot::forwardSpeed(car);
    if (along(car) < -kBackOut) {
        phase_ = Phase::LineUp;
        return autopilot::manoeuvreTowards(speed, 0.0f, 0.0f);
    }
    // Backwards the wheels turn the car the other way: steer against the heading error.
    const float steering = headingOff(car) / 25.0f;
    return autopilot::manoeuvreTowards(speed, -kBackOutSpeed, steering);
}

}  // namespace game
