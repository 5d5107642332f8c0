#pragma once

#include <functional>

#include "platform/math/Vector.hpp"

union SDL_Event;

namespace engine {

class PlatformEvents;

// Turns the window's events into engine input: keys, the mouse and touches as pointers (flipped to the
// screen's bottom-left origin, in pixels), game controllers (left stick, triggers, buttons as keys) and
// the accelerometer. screenSize gives the drawn screen in pixels.
class SdlInput {
  public:
    explicit SdlInput(std::function<Vec2()> screenSize);

    // Opens the controller and sensor subsystems and listens to the events.
    void connect(PlatformEvents& events);
    void handle(const SDL_Event& event);

  private:
    Vec2 toScreen(unsigned windowId, float x, float y) const;
    void openController(int deviceIndex);
    void openAccelerometer();

    std::function<Vec2()> screenSize_;
};

}  // namespace engine
