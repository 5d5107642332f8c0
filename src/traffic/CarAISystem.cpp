/*
 * Each frame a car goes through a fixed ladder: hold still if parked or stranded, take the next
 * waypoint, check for being stuck, brake for an obstacle, give way at a crossing, and last drive
 * and steer. A step that takes over ends the frame, so the order is the priority. City and highway
 * cars share the wheels, the ray and the steering towards activePointPosition; the city moves that
 * target along the network, while the highway keeps it ahead of the car along startForward.
 * Highway placement is started from outside through RandomHighwayStartPosition, which also starts
 * the routine that watches the road.
 */
#include "traffic/CarAISystem.hpp"

#include <algorithm>
#include <cmath>

#include "levels/LevelManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "traffic/TrafficRandom.hpp"
#include "traffic/WaypointSystem.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using engine::Vec3;

// Physics velocities are in m/s and the speed limits in km/h: 10 m/s reads as 36.
constexpr float kKmh = 3.6f;
// Beyond the farthest braking distance, for the speed a car may gain before the next cast.
constexpr float kRayMargin = 5.0f;
// A car or the player standing this near in front makes a queue, not a car stuck.
constexpr float kQueueGap = 10.0f;

Vec3 flat(Vec3 v, float y) {
    return {v.x, y, v.z};
}

}  // namespace

const std::optional<engine::RaycastHit>& AIRays::forwardHit() {
    if (time < timeout) {
        time += engine::Time::unscaledDeltaTime();
        return cache;
    }
    time = 0.0f;
    // Emptied first, so that a sensor without its middle object reports nothing rather than an old
    // hit.
    cache.reset();
    if (FM) cache = engine::physics().raycast(FM->position(), FM->forward(), reach);
    return cache;
}

void AIRays::setForwardRaySteerY(float angle) {
    for (engine::Ref<engine::Transform>* ray : {&FL, &FM, &FR})
        if (*ray) (*ray)->setLocalEulerAngles({0.0f, angle, 0.0f});
}

// The lane is drawn before the car is placed, because the start position depends on it. A city car
// keeps kCitySpeed until it takes its next point, whose own limit then applies.
void CarAISystem::start() {
    wheels.Start();
    myRb = getComponent<engine::Rigidbody>();
    const LevelType type = levelType();
    activeStrip = type == LevelType::Park ? -1 : drawSign();
    if (myRb && centerOfMass) myRb->setCenterOfMass(centerOfMass->localPosition());
    paintBody();
    if (!onHighway(type)) {
        if (!parked) placeOnStartPoint();
        MaxSpeed = kCitySpeed;
    }
    if (parked && myRb) myRb->setIsKinematic(false);
}

void CarAISystem::paintBody() {
    engine::MeshRenderer* paint = body ? body->getComponent<engine::MeshRenderer>() : nullptr;
    if (!paint) return;
    const float red = drawFloat(0.0f, 1.0f);
    const float green = drawFloat(0.0f, 1.0f);
    const float blue = drawFloat(0.0f, 1.0f);
    paint->color = {red, green, blue, 1.0f};
}

// Keeps the car's own height and remembers it for a later put-back, by which time a crash may have
// changed it.
void CarAISystem::placeOnStartPoint() {
    WaypointSystem* system = WaypointSystem::instance.get();
    const Waypoint* path = nullptr;
    int point = 0;
    if (!system || !system->getRandomStartPoint(path, point)) {
        // With nowhere to start, the car stays out of the drive rather than stand in another's way.
        engine::log::warning("CarAISystem: '" + gameObject().name() +
                             "' has no start point in the city and is left out");
        gameObject().setActive(false);
        return;
    }
    waypoint = path;
    activePoint = point;
    activePointPosition = system->getActivePosition(*path, point, activeStrip);
    engine::Transform& car = transform();
    cityHeight_ = car.position().y;
    car.setPosition(flat(activePointPosition, car.position().y));
    car.setEulerAngles({0.0f, system->eulerAnglesCalculator(*path, point), 0.0f});
}

void CarAISystem::update() {
    if (parked || stranded_) {
        wheels.setWheelPositions();
        wheels.setFootBreakeForce(kParkedBrake, nullptr);
        return;
    }
    const bool highwayDrive = onHighway(levelType());
    if (!highwayDrive) {
        const Vec3 at = transform().position();
        // The target is brought to the car's height, so a slope or a raised point does not keep it
        // out of reach.
        if ((flat(activePointPosition, at.y) - at).magnitude() < kReachDistance) nextTarget();
        if (stranded_) return;
    }
    wheels.setWheelPositions();
    // Each frame starts with the brake off, and the branches below set it again where they need
    // it.
    wheels.setFootBreakeForce(0.0f, nullptr);
    if (!highwayDrive && putBackWhenStuck()) return;
    // Cleared after the stuck check, which reads last frame's value. Cleared before it, a car
    // waiting at a crossing would count as stuck after 10 s.
    yielding_ = false;
    // Asked before the obstacle check because it also claims and releases crossings, which has to
    // go on while the car brakes behind another.
    const std::optional<float> giveWay = highwayDrive ? std::nullopt : giveWayDistance();
    if (brakeForObstacle()) return;
    if (giveWay && *giveWay < std::max(1.0f, getSpeed() * 0.5f)) {
        // The full brake: a car must hold at the crossing's edge, not roll into it.
        yielding_ = true;
        wheels.setFootBreakeForce(kFullBrake, nullptr);
        wheels.setForce(0.0f);
        return;
    }
    const float speed = getSpeedWithoutClamp();
    // With a limit of 50 the motor pulls below 50, the car coasts from 50 to 52 and brakes above
    // that. The gap keeps motor and brake from alternating at the limit.
    wheels.setForce(speed < MaxSpeed ? EngineTorque : 0.0f);
    if (speed > MaxSpeed + kOverSpeed) wheels.setFootBreakeForce(kFullBrake, nullptr);
    steer();
    // The target moves along with the car, so steering restores the road's direction and not a
    // particular line within the lane.
    if (highwayDrive) activePointPosition = transform().position() + startForward * HighwayMap::resetDistance;
}

// A car switched off would otherwise keep its claim on the crossing.
void CarAISystem::onDisable() {
    releaseCrossing();
    yielding_ = false;
}

// Within a path the next point follows. At its end a negative endWaypointId means a branching: a
// random path that starts from this one is entered at point 0. Otherwise the car joins the named
// path at endWaypointPointId. If neither gives a path, the car is stranded.
void CarAISystem::nextTarget() {
    const WaypointSystem* system = WaypointSystem::instance.get();
    if (!system || !waypoint) {
        engine::log::warning("CarAISystem: '" + gameObject().name() + "' drives without a network; it stops");
        stranded_ = true;
        return;
    }
    if (activePoint < static_cast<int>(waypoint->points.size()) - 1) {
        takePath(waypoint, activePoint + 1);
        return;
    }
    const Waypoint* finished = waypoint;
    const bool branches = finished->endWaypointId < 0;
    const Waypoint* next = branches ? system->getRandomWaypointWithStartID(finished->id, activeStrip)
                                    : system->getWaypointWithId(finished->endWaypointId);
    if (!takePath(next, branches ? 0 : finished->endWaypointPointId)) {
        engine::log::warning("CarAISystem: path " + finished->label() + " point " +
                             std::to_string(activePoint) + " leads to no path for lane " +
                             std::to_string(activeStrip) + "; '" + gameObject().name() + "' stops there");
        stranded_ = true;
    }
}

// A missing or empty path is refused before anything changes, so the caller can still name the old
// path in its warning. The point is clamped: 7 on a path of 5 points becomes 4. The callers make
// sure that the waypoint system exists.
bool CarAISystem::takePath(const Waypoint* next, int point) {
    if (!next || next->points.empty()) return false;
    waypoint = next;
    activePoint = std::clamp(point, 0, static_cast<int>(next->points.size()) - 1);
    MaxSpeed = next->points[static_cast<std::size_t>(activePoint)].maxSpeed;
    activePointPosition = WaypointSystem::instance->getActivePosition(*next, activePoint, activeStrip);
    return true;
}

bool CarAISystem::brakeForObstacle() {
    const float speed = getSpeed();
    // A standing car does not brake here, so it can pull away again. A speed above 0 also means
    // that MaxSpeed is above 0, which the division in brakeAt needs.
    if (!(speed > 0.0f)) return false;
    // The braking distance in metres is half the speed in km/h. At a limit of 80 the ray reaches
    // 45 m, while the car brakes from 40 m at most, since getSpeed is capped at the limit.
    rays.reach = std::max(1.0f, MaxSpeed * 0.5f) + kRayMargin;
    const std::optional<engine::RaycastHit>& hit = rays.forwardHit();
    if (!hit || !(hit->distance < std::max(1.0f, speed * 0.5f))) return false;
    brakeAt(hit->distance);
    return true;
}

// The nearer the obstacle, the harder the brake: with MaxSpeed 80 and 20 m left it is 60 / 80 of
// 3000, so 2250.
void CarAISystem::brakeAt(float distance) {
    const float force = (MaxSpeed - distance) / MaxSpeed * kFullBrake;
    wheels.setFootBreakeForce(std::clamp(force, kLeastObstacleBrake, kFullBrake), nullptr);
    wheels.setForce(0.0f);
}

// Larger values of beyondEdge are farther out. Besides measuring, this keeps the claim up to date,
// so it has to run each frame of city driving.
std::optional<float> CarAISystem::giveWayDistance() {
    WaypointSystem* system = WaypointSystem::instance.get();
    if (!system || !waypoint) return std::nullopt;
    Crossings& crossings = system->crossings;
    const Vec3 at = transform().position();
    const int ahead = crossings.ahead(*waypoint);
    // A crossing that is no longer the one ahead stays claimed until the car is kClear beyond its
    // edge, so that it is not given up while the car is still on it.
    if (heldCrossing_ >= 0 && heldCrossing_ != ahead &&
        crossings.beyondEdge(heldCrossing_, at) > Crossings::kClear)
        releaseCrossing();
    if (ahead < 0) return std::nullopt;
    const float out = crossings.beyondEdge(ahead, at);
    if (out > Crossings::kClaimReach) return std::nullopt;
    // One crossing is held at a time and claimed once on coming within reach, not again each
    // frame.
    if (heldCrossing_ != ahead) {
        releaseCrossing();
        heldCrossing_ = ahead;
        crossings.claim(ahead, this, Crossings::cameFrom(*waypoint));
    }
    // Once its nose is in, a car goes on: standing in the middle would only block the others.
    if (out < Crossings::kInside) return std::nullopt;
    if (crossings.mayEnter(ahead, this) && !playerComingInto(crossings, ahead)) return std::nullopt;
    return out - Crossings::kInside;
}

// The index is checked against the current network's count. The field is cleared in either case,
// so a second call does nothing.
void CarAISystem::releaseCrossing() {
    WaypointSystem* system = WaypointSystem::instance.get();
    if (system && heldCrossing_ >= 0 && heldCrossing_ < system->crossings.count())
        system->crossings.release(heldCrossing_, this);
    heldCrossing_ = -1;
}

bool CarAISystem::playerComingInto(const Crossings& crossings, int crossing) const {
    const CarMovement* player = CarMovement::playerCar.get();
    if (!player || !player->gameObject().activeInHierarchy()) return false;
    const Vec3 at = player->transform().position();
    // At 10 m/s the look-ahead puts the second tested point 15 m along the player's present
    // course. A player already inside counts even when standing.
    const Vec3 course = player->carRb ? player->carRb->velocity() * kPlayerLookAhead : Vec3::zero();
    return crossings.beyondEdge(crossing, at) < Crossings::kInside ||
           crossings.beyondEdge(crossing, at + course) < Crossings::kInside;
}

// The time adds up over frames and falls back to zero as soon as the car moves, has a car close
// ahead or gives way. It reads the ray's last result without casting anew.
bool CarAISystem::putBackWhenStuck() {
    const bool carAhead = rays.cache && rays.cache->rigidbody && rays.cache->distance < kQueueGap;
    const bool standing = getSpeedWithoutClamp() < kStuckSpeed && !carAhead && !yielding_;
    standing_ = standing ? standing_ + engine::Time::deltaTime() : 0.0f;
    if (standing_ < kStuckTime) return false;
    WaypointSystem* system = WaypointSystem::instance.get();
    WaypointSystem::StartPoint place;
    if (!system || !system->getFreeStartPoint([this](const auto& p) { return freeForPutBack(p); }, place))
        return false;  // tried again next frame
    standing_ = 0.0f;
    // Released before the move, since the car leaves that crossing without driving out of it.
    releaseCrossing();
    // Sets activePointPosition for the car's lane, which the placement below uses.
    takePath(place.waypoint, place.point);
    engine::Transform& car = transform();
    car.setPosition(flat(activePointPosition, cityHeight_));
    car.setEulerAngles({0.0f, system->eulerAnglesCalculator(*place.waypoint, place.point), 0.0f});
    // Old steering and motion belong to the old place and would push the car off its new heading.
    currentSteerAngle = 0.0f;
    if (engine::Rigidbody* rb = rigidbody()) {
        rb->setVelocity(Vec3::zero());
        rb->setAngularVelocity(Vec3::zero());
    }
    return true;
}

// Distances are horizontal and measured from the point itself, not from the car's lane beside it.
// The player must be at least kOutOfSight away and every other traffic car at least kFreeRoom.
bool CarAISystem::freeForPutBack(const WaypointSystem::StartPoint& place) const {
    const Vec3 spot = place.waypoint->points[static_cast<std::size_t>(place.point)].position;
    const auto near = [spot](Vec3 at, float within) {
        return std::hypot(at.x - spot.x, at.z - spot.z) < within;
    };
    const CarMovement* player = CarMovement::playerCar.get();
    if (player && near(player->transform().position(), kOutOfSight)) return false;
    for (const CarAISystem* other : engine::GameObject::findObjectsOfType<CarAISystem>())
        if (other != this && near(other->transform().position(), kFreeRoom)) return false;
    return true;
}

void CarAISystem::steer() {
    engine::Transform& car = transform();
    const Vec3 at = car.position();
    const Vec3 target = flat(activePointPosition, at.y);
    // With the target exactly at the car there is no direction to steer to, and the division below
    // would be by zero.
    if (target == at) return;
    const Vec3 local = car.inverseTransformPoint(target);
    const float length = local.magnitude();
    if (!(length > 0.0f)) return;
    // The sideways share of the distance sets the angle: a target 3 m to the right and 4 m ahead
    // gives 3 / 5 of 40, so 24 degrees.
    const float desired = local.x / length * kSteerRange;
    // Closes part of the gap each frame: at 0.02 s that is 6 percent, so from 0 towards 24 the
    // wheels first turn 1.44 degrees.
    currentSteerAngle = engine::lerp(currentSteerAngle, desired, engine::Time::deltaTime() * kSteerRate);
    // The ray turns less than the wheels: at 24 degrees of steering it looks 16.8 degrees aside.
    rays.setForwardRaySteerY(currentSteerAngle * kRaySteerShare);
    wheels.setSteerAngle(currentSteerAngle);
}

void CarAISystem::RandomHighwayStartPosition() {
    if (!highway || highway->parts.empty()) {
        engine::log::warning("CarAISystem: '" + gameObject().name() + "' has no highway to be placed on");
        return;
    }
    // Stored before the first placement, as this height goes into every lane place worked out
    // later.
    startYPos = transform().position().y;
    const int direction = drawSign();
    const int laneDraw = drawBelow(2);
    const float along = highway->placeAlong(highway->startRange(), drawFloat(0.0f, 1.0f));
    const bool twoWay = twoWayHighway(levelType());
    // A two-way road uses lanes 0 and 1 for each direction, a one-way road draws from 0 to 3.
    placeOnHighway(along, direction, twoWay ? laneDraw : drawBelow(4), twoWay);
    // A repeated call must not leave two routines watching the same car.
    stopRoutine(highwayController_);
    highwayController_ = startRoutine(HighwayController());
}

void CarAISystem::RandomHighwayPosition() {
    if (!highway || highway->parts.empty()) return;
    // Gives the car time to settle before HighwayController checks the road again.
    resetTime = kResetGrace;
    engine::Rigidbody* rb = rigidbody();
    if (rb) rb->setVelocity(Vec3::zero());
    const int direction = drawSign();
    const int laneDraw = drawBelow(2);
    const bool twoWay = twoWayHighway(levelType());
    const bool oncoming = twoWay && direction < 0;
    // Oncoming cars go to the far range without a draw; the others go far or near with equal
    // chance.
    const HighwayRange range = oncoming || drawBelow(2) == 1 ? highway->farRange() : highway->nearRange();
    const float along = highway->placeAlong(range, drawFloat(0.0f, 1.0f));
    placeOnHighway(along, direction, twoWay ? laneDraw : drawBelow(4), twoWay);
    if (rb) {
        // A car put back after a crash must not keep spinning from it.
        rb->setAngularVelocity(Vec3::zero());
        // Set after the placement, because forward has to be the new heading.
        rb->setVelocity(transform().forward() * kResetSpeed);
    }
}

void CarAISystem::placeOnHighway(float along, int direction, int lane, bool twoWay) {
    const HighwayPlace place = highway->lanePlace(along, direction, lane, twoWay, startYPos);
    transform().setPosition(place.position);
    transform().setEulerAngles({0.0f, place.heading, 0.0f});
    // Read after the rotation is set, so it is the lane's direction that the steering will hold.
    startForward = transform().forward();
    activePointPosition = place.position + startForward * HighwayMap::resetDistance;
}

engine::Routine CarAISystem::HighwayController() {
    while (true) {
        // The grace period runs down first and the road is checked once it is over. Without a
        // highway the routine idles and carries on when one is set.
        if (resetTime > 0.0f)
            resetTime -= engine::Time::deltaTime();
        else if (highway && highway->leftRoad(transform().position()))
            RandomHighwayPosition();
        co_await engine::nextFrame();
    }
}

void CarAISystem::onCollisionEnter(const engine::Collision& collision) {
    // Limited to highway levels; in the city a crashed car is left to the stuck check.
    if (collision.tag == kTag && onHighway(levelType())) RandomHighwayPosition();
}

void CarAISystem::references(engine::ReferenceVisitor& visit) {
    visit(centerOfMass, body, myRb);
    wheels.references(visit);
    rays.references(visit);
}

float CarAISystem::getSpeed() const {
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires bounds in
    // order.
    return std::clamp(getSpeedWithoutClamp(), 0.0f, std::max(0.0f, MaxSpeed));
}

// This is the length of the velocity, so reversing or sliding sideways also counts as speed.
// Without a body it is 0.
float CarAISystem::getSpeedWithoutClamp() const {
    return myRb ? myRb->velocity().magnitude() * kKmh : 0.0f;
}

// Looks the body up on demand, so that a car placed before start has run finds it too.
engine::Rigidbody* CarAISystem::rigidbody() {
    if (!myRb) myRb = getComponent<engine::Rigidbody>();
    return myRb.get();
}

// Null is no highway kind, so without a running level the car follows the city rules.
LevelType CarAISystem::levelType() {
    const LevelManager* manager = LevelManager::instance.get();
    return manager && manager->activeLevel ? manager->activeLevel->getActiveMode() : LevelType::Null;
}

bool CarAISystem::onHighway(LevelType type) {
    return type == LevelType::Highway || type == LevelType::FreeOneWay || type == LevelType::FreeTwoWay;
}

bool CarAISystem::twoWayHighway(LevelType type) {
    if (type == LevelType::FreeTwoWay) return true;
    const LevelManager* manager = LevelManager::instance.get();
    return type == LevelType::Highway && manager && manager->activeLevel &&
           manager->activeLevel->highway.directions == HighwayDirections::DoubleDirection;
}

float CarAISystem::drawFloat(float from, float to) {
    // The distribution leaves out its upper bound; moving that to the next float above makes `to`
    // itself possible.
    return std::uniform_real_distribution<float>(from, std::nextafter(to, to + 1.0f))(trafficRandom());
}

// Both bounds are included, so 4 gives 0 to 3. The count must be at least 1.
int CarAISystem::drawBelow(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(trafficRandom());
}

int CarAISystem::drawSign() {
    return drawBelow(2) == 0 ? -1 : 1;
}

}  // namespace game
