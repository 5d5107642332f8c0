#include "autopilot/DriftDriver.hpp"

#include <algorithm>
#include <cmath>

#include "autopilot/DriveControl.hpp"
#include "levels/Level.hpp"
#include "modes/GameManager.hpp"
#include "modes/ModeSupport.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using autopilot::flatDistance;
using engine::Vec3;

// With the hand brake held, full throttle and full lock from the run-up speed (m/s) the car slides round
// a circle of about this radius, metres, its front wheels sliding (about 100 points a second; the rear
// ones keep their grip); the driver circles the finish on it, clockwise.
constexpr float kRadius = 24.0f;
// The city drive hands over this far from the finish.
constexpr float kTakeOver = kRadius + 16.0f;
// A slide starts on the circle at speed, running along it; it ends when it has carried the car this
// far out or in off the circle, and the run-up brings the car back onto it.
constexpr float kRunUpSpeed = 16.0f;
constexpr float kOnCircle = 4.0f;
constexpr float kAlongCircle = 25.0f;
constexpr float kSlideOut = 12.0f;
constexpr float kSlideIn = 12.0f;
// While a chain is banked the car circles slower, without sliding.
constexpr float kBankSpeed = 12.0f;
// A chain is banked once no wheel has slid for a little longer than the task keeps it open, seconds.
constexpr float kBankQuiet = GameManager::kDriftOpen + 0.3f;
// Chains are banked before they grow past this, so that one lost in a collision costs less.
constexpr float kLongestChain = 5000.0f;
// The driver banks a little more than the target.
constexpr float kTargetMargin = 1.02f;
// To the finish at this speed, m/s, braking this hard to stop on it, m/s^2.
constexpr float kFinishSpeed = 14.0f;
constexpr float kFinishBraking = 3.0f;

bool drifting() {
    return modes::activeLevel().getActiveMode() == LevelType::Drift;
}

bool finishShown() {
    const GameManager* manager = GameManager::instance.get();
    return manager && manager->finishPoint && manager->finishPoint->activeSelf();
}

Vec3 finish() {
    return modes::activeLevel().drift.finishPoint;
}

}  // namespace

bool DriftDriver::wayIn(Vec3& target) const {
    if (!drifting()) return false;
    target = finish();
    return true;
}

bool DriftDriver::drives(const CarMovement& car) {
    if (!drifting()) return false;
    if (!taken_) taken_ = flatDistance(car.transform().position(), finish()) < kTakeOver;
    return taken_;
}

float DriftDriver::scoring(const CarMovement& car) const {
    int sliding = 0;
    for (const Wheel* wheel : autopilot::wheelsOf(car)) {
        engine::WheelHit hit;
        if (wheel->wheelCollider && wheel->wheelCollider->GetGroundHit(hit) &&
            std::fabs(hit.sidewaysSlip) > CarMovement::kDriftSlip)
            ++sliding;
    }
    return static_cast<float>(sliding) * GameManager::kDriftRate * engine::Time::deltaTime();
}

void DriftDriver::count(const CarMovement& car) {
    const float scored = scoring(car);
    quiet_ = scored > 0.0f ? 0.0f : quiet_ + engine::Time::deltaTime();
    chain_ += scored;
    if (quiet_ > kBankQuiet && chain_ > 0.0f) {
        banked_ += chain_;
        chain_ = 0.0f;
    }
}

float DriftDriver::target() {
    return static_cast<float>(modes::activeLevel().drift.driftScore) * kTargetMargin;
}

bool DriftDriver::chainDone() const {
    return chain_ >= std::min(target() - banked_, kLongestChain);
}

bool DriftDriver::targetReached() const {
    return banked_ + chain_ >= target();
}

// Straight to the finish: through it once it shows, before that slowing to stop on it.
DriverInput DriftDriver::toFinish(const CarMovement& car) {
    const float left = flatDistance(car.transform().position(), finish());
    const float wanted =
        finishShown()
            ? kFinishSpeed
            : std::min(kFinishSpeed, std::sqrt(2.0f * kFinishBraking * std::max(left - 1.0f, 0.0f)));
    return autopilot::pedalTowards(autopilot::forwardSpeed(car), wanted,
                                   autopilot::steeringTowards(car, finish()));
}

// Round the finish clockwise, aiming at a point on the circle a little ahead.
DriverInput DriftDriver::circle(const CarMovement& car, float speed) const {
    const float bearing = autopilot::headingTowards(finish(), car.transform().position());
    const Vec3 aim = finish() + engine::headingDirection(bearing + 20.0f) * kRadius;
    return autopilot::pedalTowards(autopilot::forwardSpeed(car), speed, autopilot::steeringTowards(car, aim));
}

bool DriftDriver::readyToSlide(const CarMovement& car) const {
    const Vec3 at = car.transform().position();
    const float tangent = autopilot::headingTowards(finish(), at) + 90.0f;
    return std::fabs(flatDistance(at, finish()) - kRadius) < kOnCircle &&
           std::fabs(engine::deltaAngle(tangent, car.transform().eulerAngles().y)) < kAlongCircle &&
           autopilot::forwardSpeed(car) > kRunUpSpeed * 0.9f;
}

DriverInput DriftDriver::slide() {
    DriverInput input;
    input.handBrake = true;
    input.pedal = 1.0f;
    input.steering = input.steeringWheel = 1.0f;
    return input;
}

DriverInput DriftDriver::drive(const CarMovement& car) {
    count(car);
    if (finishShown()) return toFinish(car);
    const float off = flatDistance(car.transform().position(), finish()) - kRadius;
    switch (phase_) {
        case Phase::RunUp:
            if (chainDone())
                phase_ = Phase::Bank;
            else if (readyToSlide(car))
                phase_ = Phase::Slide;
            return circle(car, kRunUpSpeed);
        case Phase::Slide:
            if (chainDone() || off > kSlideOut || off < -kSlideIn) phase_ = Phase::RunUp;
            return slide();
        case Phase::Bank:
            if (chain_ == 0.0f) phase_ = Phase::RunUp;
            // The last chain is banked on the way to the finish, which shows once it is.
            return targetReached() ? toFinish(car) : circle(car, kBankSpeed);
    }
    return {};
}

}  // namespace game
