#pragma once

#include <optional>

#include "levels/LevelType.hpp"
#include "platform/math/Vector.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/time/Routine.hpp"
#include "traffic/HighwayMap.hpp"
#include "traffic/WaypointSystem.hpp"
#include "traffic/Waypoints.hpp"
#include "vehicle/Wheels.hpp"

namespace game {

// A traffic car's forward sensor: three objects across the car's nose that turn with the steering, of
// which the middle one casts the ray. One cast per `timeout` of real time at most; between casts the
// last result stands, and the very first query has none.
struct AIRays {
    engine::Ref<engine::Transform> FL;
    engine::Ref<engine::Transform> FM;
    engine::Ref<engine::Transform> FR;
    float timeout = 0.04f;
    float time = 0.0f;
    std::optional<engine::RaycastHit> cache;
    // How far the ray reaches, metres: as far as its driver can brake for. Beyond that a hit would
    // change nothing, and a ray across the whole city costs far more than the first stretch of it.
    float reach = engine::kUnlimitedRayDistance;

    const std::optional<engine::RaycastHit>& forwardHit();
    // Local heading of the three objects, degrees.
    void setForwardRaySteerY(float angle);
    void references(engine::ReferenceVisitor& visit) { visit(FL, FM, FR); }
};

// Drives a traffic car with the player's wheel physics: in the city along the waypoint network in one
// of two lanes at each point's speed limit, on the highway straight along its lane, put back on the
// road when it leaves it or hits another traffic car; in both it brakes for what its ray sees ahead. A
// parked car only stands braked. The level kind is the active level's mode.
//
// The highway is the game manager's: the manager points `highway` at its map while the driving scene
// runs and sets it back to null before the map goes away. Without it a highway car is not placed.
class CarAISystem : public engine::Component {
  public:
    static constexpr const char* kTag = "AICar";
    // Within this horizontal distance of its target a city car takes the next one.
    static constexpr float kReachDistance = 3.0f;
    static constexpr float kCitySpeed = 80.0f;
    static constexpr float kParkedBrake = 5000.0f;
    static constexpr float kFullBrake = 3000.0f;
    static constexpr float kLeastObstacleBrake = 1000.0f;
    // km/h above MaxSpeed from which the car brakes fully.
    static constexpr float kOverSpeed = 2.0f;
    static constexpr float kSteerRange = 40.0f;
    static constexpr float kSteerRate = 3.0f;
    static constexpr float kRaySteerShare = 0.7f;
    // Seconds after a put-back in which the road check leaves the car alone.
    static constexpr float kResetGrace = 3.0f;
    // m/s along the road right after a put-back.
    static constexpr float kResetSpeed = 5.0f;
    // A city car standing below this speed (km/h) for this long with no car in front of it (after a
    // crash, nosed at a wall) is put back on a free start point out of the player's sight.
    static constexpr float kStuckSpeed = 1.0f;
    static constexpr float kStuckTime = 10.0f;
    static constexpr float kOutOfSight = 150.0f;
    // No other traffic car within this of a start point a car is put back on.
    static constexpr float kFreeRoom = 15.0f;
    // Seconds ahead that the player's course counts as coming into a crossing.
    static constexpr float kPlayerLookAhead = 1.5f;

    static inline HighwayMap* highway = nullptr;

    float MaxSpeed = 80.0f;
    float EngineTorque = 0.0f;
    engine::Ref<engine::Transform> centerOfMass;
    int activeStrip = 1;
    Wheels wheels;
    AIRays rays;
    engine::Ref<engine::GameObject> body;
    bool parked = false;
    engine::Ref<engine::Rigidbody> myRb;
    const Waypoint* waypoint = nullptr;
    int activePoint = 0;
    float currentSteerAngle = 0.0f;
    engine::Vec3 activePointPosition;
    engine::Vec3 startForward{0.0f, 0.0f, 1.0f};
    float startYPos = 0.0f;
    float resetTime = kResetGrace;

    void start() override;
    void update() override;
    void onDisable() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void references(engine::ReferenceVisitor& visit) override;

    // Places the car at a random place of the highway and starts watching that it stays on the road.
    void RandomHighwayStartPosition();
    // Puts the car back at a random place of the highway, rolling along its lane.
    void RandomHighwayPosition();

    // km/h, 0 up to MaxSpeed.
    float getSpeed() const;
    float getSpeedWithoutClamp() const;
    // Standing back at a crossing for another car or the player this frame.
    bool yielding() const { return yielding_; }

    // The kind of the running level; Null when no level manager runs.
    static LevelType levelType();
    static bool onHighway(LevelType type);
    static bool twoWayHighway(LevelType type);

  private:
    engine::Routine HighwayController();
    engine::Rigidbody* rigidbody();
    void paintBody();
    void placeOnStartPoint();
    void nextTarget();
    // Drives on from path `next` at point `point`; false when there is none.
    bool takePath(const Waypoint* next, int point);
    bool brakeForObstacle();
    // The foot brake for something `distance` metres ahead, and no motor.
    void brakeAt(float distance);
    // Claims the crossing ahead and frees the one left behind; the metres to where the car must stand
    // to give way, or none when its way is free.
    std::optional<float> giveWayDistance();
    void releaseCrossing();
    bool playerComingInto(const Crossings& crossings, int crossing) const;
    // Counts the time standing with nothing ahead; true when the car has just been put back.
    bool putBackWhenStuck();
    bool freeForPutBack(const WaypointSystem::StartPoint& place) const;
    void steer();
    // Turns the car along the road (`direction` 1) or against it (-1), at `along` metres in `lane`.
    void placeOnHighway(float along, int direction, int lane, bool twoWay);
    float drawFloat(float from, float to);
    int drawBelow(int count);
    int drawSign();

    // No road ahead: the car holds still like a parked one.
    bool stranded_ = false;
    bool yielding_ = false;
    int heldCrossing_ = -1;
    float standing_ = 0.0f;
    // The pool car's own height in the city, where a stuck one is put back.
    float cityHeight_ = 0.0f;
    engine::RoutineHandle highwayController_;
};

}  // namespace game
