#pragma once

#include <optional>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// What the highway shows on the driving HUD; the HUD hands these in. A handle left empty is a view the
// scene does not have.
struct HighwayHud {
    engine::Ref<engine::Text> wrongWayText;
    engine::Ref<engine::Text> closeOvertakesText;
    // Switched off and on for each count, so its appearance plays again.
    engine::Ref<engine::GameObject> CloseOvertakeCounterUI;
};

// Where a traffic car goes on the highway: a world position and the heading it faces.
struct HighwayPlace {
    engine::Vec3 position;
    float heading = 0.0f;
};

// A stretch of the road, metres along it from the rear end of the first part.
struct HighwayRange {
    float from = 0.0f;
    float to = 0.0f;
};

// The endless highway: equal road parts along +z under one group. The part the player has left far
// enough behind moves to the front, the whole road shifts back towards the origin every 500 m, and the
// distance driven, the wrong-way warning and the close-overtake count are kept here. The game manager
// owns it and calls Start once and Update every frame of a highway drive; the player car is
// CarMovement::playerCar.
class HighwayMap {
  public:
    // Re-centring step; traffic also looks this far ahead to hold its lane.
    static constexpr float resetDistance = 500.0f;
    static constexpr float kCoolDown = 0.5f;
    static constexpr float kWrongWayTime = 1.0f;
    // Metres before and after the player car's middle where no traffic car is placed.
    static constexpr float kPlayerRoom = 15.0f;

    // Rearmost first. Each part's local +x runs along the road from its rear end on the centre line.
    std::vector<engine::Ref<engine::Transform>> parts;
    // Not rotated; the player car, its cameras and the traffic become its children on Start.
    engine::Ref<engine::Transform> partGroup;
    float stripWidth = 3.5f;
    float partLength = 100.0f;
    HighwayHud hud;

    void Start();
    void Update();

    int CloseOvertakes() const { return _CloseOvertakeCount; }
    // Shows the count on the HUD; a rise replays the close-overtake pop-up.
    void setCloseOvertakes(int value);
    engine::Transform* lastRoadPart() const;
    // Metres driven along the road since Start; negative behind the start.
    float Distance() const;

    // Money a free highway ride has earned: close overtakes and metres, rounded with halves to the even
    // neighbour; never below 0 (driving backwards earns nothing, it does not cost) and at most the
    // largest int.
    int FreeRideHighwayReward() const;
    // Adds FreeRideHighwayReward to the saved money in one commit. False when the save could not be
    // written; then the money is as it was.
    bool payFreeRideHighwayReward() const;

    // Road-side queries for the traffic.
    // Lanes each way of travel: two on a two-way road, four on a one-way one.
    static int laneCount(bool twoWay) { return twoWay ? 2 : 4; }
    // How far right of the centre line the middle of lane `lane` (numbered as in lanePlace) lies, seen
    // in the lane's own direction. Out-of-range lanes are clamped.
    float laneCentre(int lane, bool twoWay) const;
    // Where traffic first appears: from 10 m on, over all parts but the last.
    HighwayRange startRange() const;
    // Where traffic is put back: just behind the player, or far ahead of it.
    HighwayRange nearRange() const;
    HighwayRange farRange() const;
    // A place along `range` for a draw `share` in [0, 1], spread evenly over the range with the player's
    // room cut out: a car placed into the player would lock the two together.
    float placeAlong(HighwayRange range, float share) const;
    // A place `along` metres from the first part's rear end, in lane `lane` (0 nearest the centre line
    // on a two-way road, 0 leftmost on a one-way one), facing along the road (`direction` 1) or against
    // it (-1, two-way roads only), at world height `height`. Out-of-range lanes are clamped.
    HighwayPlace lanePlace(float along, int direction, int lane, bool twoWay, float height) const;
    // True when a car at `position` has left the road: under it by more than 2 m, more than 2 m behind
    // the first part, or more than 2 m beyond the end of the last.
    bool leftRoad(engine::Vec3 position) const;

  private:
    void recentre();
    void recycle();
    void coolDown(float deltaTime);
    void wrongWay(float deltaTime);
    void showWrongWay(bool shown);

    int _CloseOvertakeCount = 0;
    float distanceOffset = 0.0f;
    float time = kCoolDown;
    bool usable = true;
    float wrongWayTime = kWrongWayTime;
};

}  // namespace game
