#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Renderer.hpp"
#include "platform/window/PlatformEvents.hpp"
#include "platform/window/Window.hpp"

namespace engine {

class Engine;

struct DisplaySettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool headless = false;  // no window: the null renderer at width x height
};

// The screen of a run: a window with the GL renderer, or the null renderer when headless. Hooked into
// the engine it pumps the window's events at the start of each frame and draws in the render phase;
// present() shows the frame once the whole frame (end-of-frame routines included) has run.
class Display {
  public:
    // None when a window was asked for and cannot be opened; error says why.
    static std::unique_ptr<Display> open(const DisplaySettings& settings, std::string& error);
    ~Display();

    // Keeps whatever poll and render hooks the engine had and runs them after its own.
    void attach(Engine& engine);
    // Focus changes set the engine's focus, a close request quits; every event goes to the listeners.
    // The UI's screen size follows the renderer's.
    void pumpEvents(Engine& engine);
    void present();

    Renderer& renderer() { return *renderer_; }
    Window* window() { return window_.get(); }
    PlatformEvents& events() { return events_; }

  private:
    Display() = default;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    PlatformEvents events_;
    Engine* attached_ = nullptr;
    std::function<void()> previousPoll_;
    std::function<void()> previousRender_;
};

}  // namespace engine
