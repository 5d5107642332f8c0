#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Redline Garage";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

// A resizable SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 in GLES builds), current on the
// calling thread.
class Window {
  public:
    // None when no display or no suitable GL context can be had; error says why.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in screen points and in pixels (they differ on high-density screens).
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;

    bool fullscreen() const;
    void setFullscreen(bool fullscreen);
    void setVsync(bool vsync);
    void swap();

    SDL_Window* handle() const { return window_; }

  private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}

    SDL_Window* window_;
    void* context_;
};

}  // namespace engine
