#include "autopilot/Unstick.hpp"

#include <cmath>

#include "autopilot/DriveControl.hpp"

namespace game {
namespace {

// Pressing at least this hard while slower than this, m/s, is pressing on and going nowhere.
constexpr float kPressing = 0.3f;
constexpr float kNowhere = 0.5f;
constexpr float kBackOffSpeed = 2.0f;

}  // namespace

DriverInput Unstick::filter(float speed, float seconds, const DriverInput& planned) {
    if (backing_ <= 0.0f) {
        const bool pressing = planned.pedal > kPressing && !planned.handBrake && std::fabs(speed) < kNowhere;
        stuckFor_ = pressing ? stuckFor_ + seconds : 0.0f;
        if (stuckFor_ <= kStuckAfter) return planned;
        stuckFor_ = 0.0f;
        backing_ = kBackOff;
        steering_ = planned.steering;
    }
    backing_ -= seconds;
    return autopilot::manoeuvreTowards(speed, -kBackOffSpeed, -steering_);
}

}  // namespace game
