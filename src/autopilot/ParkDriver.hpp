#pragma once

#include "platform/math/Vector.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"
#include "vehicle/DriverInput.hpp"

namespace game {

class CarMovement;

// The park task's end: once its box shows among the parked cars, the driver picks the end of the box
// that is the quicker drive (over the streets to the first clear ground in line with it, then in from
// there), has the city drive take it to that clear place, drives in along the line and stops with all
// four wheels inside, holding the car there. Stopped short or past, it moves up or backs up; stopped
// askew or off the line, it backs out and lines up again.
class ParkDriver {
  public:
    // Where the city drive takes the car before this driver takes over: the clear place in line with
    // the box. False while no box shows.
    bool wayIn(engine::Vec3& target) const;
    // Looks for the box and takes the car once it is near the way in; true while this driver drives.
    bool drives(const CarMovement& car);
    DriverInput drive(const CarMovement& car);

  private:
    enum class Phase { Approach, LineUp, Settle, Nudge, BackOut, Hold };

    bool findBox(const CarMovement& car);
    void chooseEnd(const CarMovement& car, engine::Vec3 axis);
    // How far from the box's centre the ground in line with its end `out` is open enough to turn in
    // from; 0 when the way is blocked before that.
    float openDistance(engine::Vec3 out) const;
    // Nothing within a car's turning room of this place, at the height of car bodies.
    static bool openAt(engine::Vec3 at);
    float along(const CarMovement& car) const;
    float lateral(const CarMovement& car) const;
    // The car's heading off the line into the box, degrees.
    float headingOff(const CarMovement& car) const;
    DriverInput lineUp(const CarMovement& car);
    DriverInput settle(const CarMovement& car);
    DriverInput nudge(const CarMovement& car);
    DriverInput backOut(const CarMovement& car);

    engine::Ref<engine::Transform> box_;
    engine::Vec3 centre_;
    engine::Vec3 in_;     // the way the car drives into the box
    engine::Vec3 right_;  // right of that way
    float open_ = 0.0f;   // the clear place's distance from the centre
    Phase phase_ = Phase::Approach;
};

}  // namespace game
