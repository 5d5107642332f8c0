#pragma once

#include "platform/math/Vector.hpp"
#include "vehicle/DriverInput.hpp"

namespace game {

class CarMovement;

// The drift task: the city drive takes the car to the open square where the task's finish lies; there
// the driver circles the finish and throws the car into hand-brake slides, one after another so that
// they chain, and now and then drives on clean for the chain to be banked. Once the target is reached
// it drives to the finish.
class DriftDriver {
  public:
    // Where the city drive takes the car before this driver takes over: the square. False outside the
    // drift task.
    bool wayIn(engine::Vec3& target) const;
    // Takes the car once it is on the square; true while this driver drives.
    bool drives(const CarMovement& car);
    DriverInput drive(const CarMovement& car);

  private:
    enum class Phase { RunUp, Slide, Bank };

    DriverInput circle(const CarMovement& car, float speed) const;
    bool readyToSlide(const CarMovement& car) const;
    // Hand brake, full throttle, full lock.
    static DriverInput slide();
    // The points the sliding wheels scored this frame, as the task counts them.
    float scoring(const CarMovement& car) const;
    // Adds this frame's points to the chain, and banks it once the wheels have been quiet long enough.
    void count(const CarMovement& car);
    // The target, and a little more: this driver's count may differ from the task's by a frame.
    static float target();
    // The chain holds what is left to the target, or as much as one chain should risk.
    bool chainDone() const;
    bool targetReached() const;
    static DriverInput toFinish(const CarMovement& car);

    bool taken_ = false;
    Phase phase_ = Phase::RunUp;
    float chain_ = 0.0f;   // the open chain's points, as this driver counts them
    float banked_ = 0.0f;  // what it has banked
    float quiet_ = 0.0f;   // seconds since a wheel last slid
};

}  // namespace game
