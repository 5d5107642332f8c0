#pragma once

namespace game {

// What the driver does in one frame, given to the car by whoever drives it: the HUD's controls with the
// keys and a controller, a test, a driving aid.
struct DriverInput {
    // -1 full brake .. 1 full throttle.
    float pedal = 0.0f;
    // Negative left, positive right; about -1..1, up to +-2.25 with tilt steering.
    float steering = 0.0f;
    // The steering read once more, for the steering wheel in the car: tilt steering smooths on every read.
    float steeringWheel = 0.0f;
    bool handBrake = false;
    // Shifts asked for this frame; only gearboxes the player shifts take them.
    bool shiftUp = false;
    bool shiftDown = false;
    // The pedal as the engine sound follows it: it glides towards the car's pedalAudioTarget().
    float pedalAudio = 0.0f;
};

}  // namespace game
