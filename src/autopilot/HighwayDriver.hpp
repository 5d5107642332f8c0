#pragma once

#include <vector>

#include "vehicle/DriverInput.hpp"

namespace game {

class CarMovement;

// What the highway driver sees, across the road from its centre line (x, metres, right positive) and
// along it from the player car (metres ahead, centre to centre).
struct HighwayCar {
    const void* id = nullptr;  // the same car from frame to frame; never followed
    float x = 0.0f;
    float along = 0.0f;
    float speed = 0.0f;     // along the road, m/s: negative for oncoming traffic
    float topSpeed = 0.0f;  // what it drives at on an open road, m/s
};

struct HighwayView {
    float x = 0.0f;
    float speed = 0.0f;   // the player car's, along the road, m/s
    float cruise = 0.0f;  // m/s
    // Where the player car's centre may go across the road.
    float leftmost = 0.0f;
    float rightmost = 0.0f;
    // The lane centres of the car's own direction, left to right.
    std::vector<float> lanes;
    std::vector<HighwayCar> traffic;
    // Close overtakes the task still needs: the driver aims beside slower cars close enough for the side
    // sensors to count the pass.
    int passesLacking = 0;
    // A marker to drive through, `finishAhead` metres ahead; none when not positive.
    float finishX = 0.0f;
    float finishAhead = 0.0f;
    // The task's time left over, s, once the drive to the finish at cruising speed and a reserve are
    // taken off; the driver may spend it waiting for traffic to pass.
    float timeToSpare = 0.0f;
};

struct HighwayPlan {
    float aimX = 0.0f;
    float wanted = 0.0f;  // m/s
    const HighwayCar* passing = nullptr;
};

// The highway: keeps a lane and changes to a free one for slower traffic. While the task still needs
// close overtakes it picks the slower car it can reach soonest and drives past it on a line close beside
// it, on whichever side that line is free, braking for it until it is on that line; when the traffic
// ahead offers too few passes before the finish, it slows (with time to spare) for the traffic behind to
// come past. It brakes for any car ahead anywhere on its way across the road, never moves across a car
// beside it, and keeps out of the lane of a faster car coming up behind, which would not see it.
class HighwayDriver {
  public:
    HighwayPlan plan(const HighwayView& view);
    // `cruise`: the speed on an open road, m/s.
    DriverInput drive(const CarMovement& car, float cruise);

  private:
    const HighwayCar* choosePass(const HighwayView& view, float& line) const;
    static bool passable(const HighwayView& view, const HighwayCar& other);
    static bool waitForTraffic(const HighwayView& view);
    static bool lineFree(const HighwayView& view, const HighwayCar& passed, float line);
    float keepLane(const HighwayView& view);
    static float giveWay(const HighwayView& view, float aimX);
    static float stopBeside(const HighwayView& view, float aimX);
    static float speedFor(const HighwayView& view, float aimX);

    int lane_ = -1;  // index into the view's lanes; -1 until the first frame
    const void* passing_ = nullptr;
    float taskTime_ = 0.0f;  // how long the task has run, s
};

}  // namespace game
