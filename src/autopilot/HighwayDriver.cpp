#include "autopilot/HighwayDriver.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autopilot/DriveControl.hpp"
#include "levels/LevelManager.hpp"
#include "modes/GameManager.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "traffic/CarAISystem.hpp"
#include "vehicle/CarMovement.hpp"
#include "vehicle/CloseOvertakeSensor.hpp"

namespace game {
namespace {

using autopilot::approachSpeed;
using engine::Vec3;

// Centre to centre across the road, below which two cars may touch: the player's car is 1.8 m wide,
// the widest traffic 2.0 m, and a little room.
constexpr float kContact = 2.0f;
// A close pass, centre to centre: clear of the widest traffic car, and within reach of the side
// sensors (1.5 m from the player's middle) for the narrowest.
constexpr float kHugOffset = 2.2f;
// Centre to centre along the road, below which two cars are side by side: half the player's 4.2 m and
// half the longest traffic car's 5.6 m, and a little room.
constexpr float kSideBySide = 5.5f;
// Keep this far behind a car in the way, centre to centre (2.6 m between the bumpers of a truck and the
// player's car): close enough to pass a car in the next lane that drives a little behind it.
constexpr float kFollowGap = 7.5f;
// How far ahead traffic is read: enough to slow from cruising to a car just put back on the road.
constexpr float kReach = 160.0f;
// The passed car is hugged until this far behind the player's middle, where the rear sensors leave it.
constexpr float kHugBehind = 4.0f;
// The line beside a passed car must be clear this far past it, so the car fits in beside it.
constexpr float kLineClearPast = 8.0f;
// How fast the driver moves across the road, m/s, when it works out whether a line can be reached.
constexpr float kLateralRate = 1.4f;
// A pass the driver cannot reach in time costs it this much per metre short, as it must brake.
constexpr float kShortCost = 3.0f;
// The car already being passed is preferred by this many metres, so the choice does not flicker.
constexpr float kKeepBonus = 15.0f;
// With a slower car this close ahead in its lane the driver looks for a lane with more room, and changes
// for this much more.
constexpr float kLaneLook = 80.0f;
constexpr float kLaneGain = 5.0f;
// Within this distance of the highway's finish the driver heads for its marker, once it has no more
// passes to make; a pass must end this far before the marker, so the car can still line up with it.
constexpr float kFinishApproach = 150.0f;
constexpr float kPassBeforeFinish = 40.0f;
// With fewer cars ahead that it can catch before the finish than the close overtakes the task still
// needs, the driver slows, while it has time to spare, to let the traffic behind come past.
// A little slower than the slowest traffic, which brakes late and would run into a car much slower.
constexpr float kWaitSpeed = 16.0f;
// A faster car this many seconds behind the player has the way.
constexpr float kGiveWayTime = 3.0f;
// Passes this close after one another (metres driven) count as one when the driver reckons what the
// traffic ahead offers.
constexpr float kPassSpacing = 100.0f;
// The share of the task's time the driver keeps in reserve.
constexpr float kTimeReserve = 0.15f;
// The player's middle stays this far inside the road's edge (and, on a two-way road, the centre line).
constexpr float kEdgeRoom = 1.2f;

int nearestLane(const HighwayView& view, float x) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(view.lanes.size()); ++i)
        if (std::fabs(view.lanes[static_cast<std::size_t>(i)] - x) <
            std::fabs(view.lanes[static_cast<std::size_t>(best)] - x))
            best = i;
    return best;
}

// A car beside the player that would touch it at `x` across the road.
bool besideAt(const HighwayView& view, float x) {
    return std::any_of(view.traffic.begin(), view.traffic.end(), [&](const HighwayCar& other) {
        return std::fabs(other.x - x) < kContact && std::fabs(other.along) < kSideBySide;
    });
}

// How far the player drives at cruising speed until it is beside the car; negative when the player is
// not clearly faster than it (or it is oncoming traffic), or has left it behind.
float caughtAfter(const HighwayView& view, const HighwayCar& other) {
    // A car just put back on the road is still gathering speed: by the time the player is there it drives
    // at its top speed.
    const float speed = std::max(other.speed, other.topSpeed);
    const bool slower = other.speed > 0.0f && speed * CloseOvertakeSensor::kSpeedFactor < view.cruise;
    if (!slower || other.along <= -kHugBehind) return -1.0f;
    return std::max(other.along, 0.0f) * view.cruise / (view.cruise - speed);
}

// How far ahead the lane at `x` is clear of slower cars; more than the reach when it is open.
float roomAhead(const HighwayView& view, float x) {
    float room = 2.0f * kReach;
    for (const HighwayCar& other : view.traffic)
        if (std::fabs(other.x - x) < kContact && other.along > 0.0f && other.speed < view.cruise)
            room = std::min(room, other.along);
    return room;
}

// A faster car behind, close enough to be beside the player within the give-way time.
bool coming(const HighwayView& view, const HighwayCar& other) {
    const float closing = other.speed - view.speed;
    return other.along < 0.0f && closing > 0.5f && -other.along - kSideBySide < closing * kGiveWayTime;
}

bool comingUpBehind(const HighwayView& view, float x) {
    return std::any_of(view.traffic.begin(), view.traffic.end(), [&](const HighwayCar& other) {
        return std::fabs(other.x - x) < kContact && coming(view, other);
    });
}

}  // namespace

HighwayPlan HighwayDriver::plan(const HighwayView& view) {
    HighwayPlan plan;
    if (view.lanes.empty()) return plan;
    if (lane_ < 0 || lane_ >= static_cast<int>(view.lanes.size())) lane_ = nearestLane(view, view.x);
    float aimX = 0.0f;
    float line = 0.0f;
    // A car close ahead is passed rather than let go; waiting, the driver keeps to its lane.
    const HighwayCar* passed = view.passesLacking > 0 ? choosePass(view, line) : nullptr;
    const bool waiting = !(passed && passed->along < kReach) && waitForTraffic(view);
    if (waiting) passed = nullptr;
    if (passed) {
        aimX = line;
        plan.passing = passed;
        passing_ = passed->id;
    } else if (view.finishAhead > 0.0f && view.finishAhead < kFinishApproach) {
        aimX = view.finishX;
        passing_ = nullptr;
    } else {
        // After a pass the lane nearest to where it left the car, not a sweep back across the road.
        if (passing_) lane_ = nearestLane(view, view.x);
        passing_ = nullptr;
        aimX = keepLane(view);
    }
    plan.aimX = stopBeside(view, giveWay(view, aimX));
    plan.wanted = speedFor(view, plan.aimX);
    if (waiting) plan.wanted = std::min(plan.wanted, kWaitSpeed);
    return plan;
}

// A car the driver may pass: caught up with far enough before the finish.
bool HighwayDriver::passable(const HighwayView& view, const HighwayCar& other) {
    const float after = caughtAfter(view, other);
    return after >= 0.0f && (view.finishAhead <= 0.0f || after < view.finishAhead - kPassBeforeFinish);
}

// The passes the traffic ahead offers before the finish: cars caught up with close after one another
// give one, as the car cannot line up beside the next in time.
bool HighwayDriver::waitForTraffic(const HighwayView& view) {
    if (view.passesLacking <= 0 || view.timeToSpare <= 0.0f) return false;
    std::vector<float> caught;
    for (const HighwayCar& other : view.traffic)
        if (passable(view, other)) caught.push_back(caughtAfter(view, other));
    std::sort(caught.begin(), caught.end());
    int offered = 0;
    float last = -kPassSpacing;
    for (const float at : caught)
        if (at - last >= kPassSpacing) {
            ++offered;
            last = at;
        }
    return offered < view.passesLacking;
}

const HighwayCar* HighwayDriver::choosePass(const HighwayView& view, float& line) const {
    const HighwayCar* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const HighwayCar& other : view.traffic) {
        if (!passable(view, other)) continue;
        const float closing = std::max(view.speed - other.speed, 1.0f);
        for (const float side : {-1.0f, 1.0f}) {
            const float at = other.x + side * kHugOffset;
            if (at < view.leftmost || at > view.rightmost || !lineFree(view, other, at)) continue;
            // The road it takes to get onto the line; short of that, the driver has to brake.
            const float needed = std::fabs(view.x - at) / kLateralRate * closing + kSideBySide;
            float score = other.along + kShortCost * std::max(needed - other.along, 0.0f);
            if (other.id == passing_) score -= kKeepBonus;
            if (score < bestScore) {
                bestScore = score;
                best = &other;
                line = at;
            }
        }
    }
    return best;
}

bool HighwayDriver::lineFree(const HighwayView& view, const HighwayCar& passed, float line) {
    const float from = std::min(view.x, line) - kContact;
    const float to = std::max(view.x, line) + kContact;
    return std::none_of(view.traffic.begin(), view.traffic.end(), [&](const HighwayCar& other) {
        if (&other == &passed) return false;
        const bool onLine = std::fabs(other.x - line) < kContact && other.along > -kSideBySide &&
                            other.along < std::max(passed.along, 0.0f) + kLineClearPast;
        const bool inTheWayAcross = std::fabs(other.along) < kSideBySide && other.x > from && other.x < to;
        return onLine || inTheWayAcross;
    });
}

// The lane with the most room ahead, changing only for a clear gain and never into a car beside the
// player or coming up faster behind it.
float HighwayDriver::keepLane(const HighwayView& view) {
    const auto at = [&](int lane) { return view.lanes[static_cast<std::size_t>(lane)]; };
    float best = roomAhead(view, at(lane_));
    if (best > kLaneLook) return at(lane_);
    const int current = lane_;
    for (const int step : {-1, 1}) {
        const int other = current + step;
        if (other < 0 || other >= static_cast<int>(view.lanes.size())) continue;
        if (besideAt(view, at(other)) || comingUpBehind(view, at(other))) continue;
        const float room = roomAhead(view, at(other));
        if (room > best + kLaneGain) {
            best = room;
            lane_ = other;
        }
    }
    return at(lane_);
}

// Traffic drives straight along its lane and brakes only for what lies ahead of its middle: a faster car
// coming up behind would run into the player astride its lane, so the player keeps clear of that lane.
// With faster cars coming up in the lanes on both sides, the middle of the player's lane is where their
// sensors see it.
float HighwayDriver::giveWay(const HighwayView& view, float aimX) {
    for (const HighwayCar& other : view.traffic) {
        if (!coming(view, other) || std::fabs(other.x - aimX) >= kContact) continue;
        const float side = view.x < other.x ? other.x - kHugOffset : other.x + kHugOffset;
        const bool onRoad = side >= view.leftmost && side <= view.rightmost;
        if (!onRoad || comingUpBehind(view, side))
            return view.lanes[static_cast<std::size_t>(nearestLane(view, view.x))];
        aimX = side;
    }
    return aimX;
}

// A car beside the player, across its way to the aim: it goes no closer than a close pass.
float HighwayDriver::stopBeside(const HighwayView& view, float aimX) {
    for (const HighwayCar& other : view.traffic) {
        if (std::fabs(other.along) >= kSideBySide) continue;
        if (aimX > view.x && other.x > view.x) aimX = std::min(aimX, other.x - kHugOffset);
        if (aimX < view.x && other.x < view.x) aimX = std::max(aimX, other.x + kHugOffset);
    }
    return aimX;
}

// Braking for every car ahead anywhere on the way from where the car is across to the aim.
float HighwayDriver::speedFor(const HighwayView& view, float aimX) {
    const float from = std::min(view.x, aimX) - kContact;
    const float to = std::max(view.x, aimX) + kContact;
    float wanted = view.cruise;
    for (const HighwayCar& other : view.traffic) {
        if (other.along <= 0.0f || other.along > kReach || other.x <= from || other.x >= to) continue;
        const float speed = std::max(other.speed, 0.0f);
        // Too close already: a little slower than the car, to open the gap again.
        const float limit = other.along > kFollowGap ? speed + approachSpeed(0.0f, other.along - kFollowGap)
                                                     : speed - 0.5f * (kFollowGap - other.along);
        wanted = std::min(wanted, std::max(limit, 0.0f));
    }
    return wanted;
}

DriverInput HighwayDriver::drive(const CarMovement& car, float cruise) {
    const GameManager& manager = *GameManager::instance;
    const HighwayMap& road = manager.highwayMap;
    const bool twoWay = CarAISystem::twoWayHighway(CarAISystem::levelType());
    const Vec3 local = car.transform().localPosition();
    const Vec3 at = car.transform().position();
    const Vec3 velocity = car.carRb->velocity();
    HighwayView view;
    view.x = local.x;
    view.speed = velocity.z;
    view.cruise = cruise;
    const float edge = 2.0f * road.stripWidth - kEdgeRoom;
    view.leftmost = twoWay ? kEdgeRoom : -edge;
    view.rightmost = edge;
    for (int lane = 0; lane < HighwayMap::laneCount(twoWay); ++lane)
        view.lanes.push_back(road.laneCentre(lane, twoWay));
    for (const CarAISystem* other : engine::GameObject::findObjectsOfType<CarAISystem>()) {
        const Vec3 offset = other->transform().position() - at;
        const float speed = other->myRb ? other->myRb->velocity().z : other->getSpeed() * autopilot::kKmh;
        view.traffic.push_back(
            {other, local.x + offset.x, offset.z, speed, other->MaxSpeed * autopilot::kKmh});
    }
    const bool task = manager.finishPoint && manager.finishPoint->activeSelf();
    if (task) {
        const Vec3 finish = manager.finishPoint->transform().position() - at;
        view.finishX = local.x + finish.x;
        view.finishAhead = std::max(finish.z, 0.01f);
        // Each close pass risks a scrape, so once the task has the ones it needs the driver keeps a lane.
        const LevelManager* levels = LevelManager::instance.get();
        const Level* level = levels ? levels->activeLevel.get() : nullptr;
        const int needed = level ? level->highway.closeTransition : 0;
        view.passesLacking = std::max(needed - road.CloseOvertakes(), 0);
        taskTime_ += engine::Time::deltaTime();
        const int limit = level ? level->highway.time : 0;
        view.timeToSpare = static_cast<float>(limit) * (1.0f - kTimeReserve) - taskTime_ - finish.z / cruise;
    }
    const HighwayPlan chosen = plan(view);
    const float offset = engine::clamp(local.x - chosen.aimX, -1.5f, 1.5f);
    const float yaw = engine::deltaAngle(0.0f, car.transform().eulerAngles().y);
    const float steering = -0.25f * offset - 0.08f * yaw - 0.15f * velocity.x;
    return autopilot::pedalTowards(velocity.z, chosen.wanted, steering);
}

}  // namespace game
