/*
 * Sets up the window and its renderer, or the null renderer alone, and ties them to an engine's
 * frame through its poll and render hooks. open builds the display, attach wraps the hooks, and
 * from then on each poll runs pumpEvents and each render calls the renderer. The hooks capture
 * this display, and the destructor puts the earlier ones back.
 */
#include "platform/window/Display.hpp"

#include <SDL.h>

#include "platform/engine/Engine.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/NullRenderer.hpp"
#include "platform/ui/Canvas.hpp"

namespace engine {

std::unique_ptr<Display> Display::open(const DisplaySettings& settings, std::string& error) {
    std::unique_ptr<Display> display(new Display());
    if (settings.headless) {
        // window_ stays null here, which is what pumpEvents and present test for.
        display->renderer_ = std::make_unique<NullRenderer>(settings.width, settings.height);
        return display;
    }
    WindowSettings window;
    window.width = settings.width;
    window.height = settings.height;
    window.fullscreen = settings.fullscreen;
    window.vsync = settings.vsync;
    display->window_ = Window::open(window, error);
    if (!display->window_) return nullptr;
    auto renderer = std::make_unique<GlRenderer>(*display->window_);
    if (!renderer->ready()) {
        error = "the OpenGL renderer cannot start (see the log)";
        return nullptr;
    }
    display->renderer_ = std::move(renderer);
    return display;
}

Display::~Display() {
    // The attached engine is touched only if it is still the current running one; the pointer is
    // compared first because the engine may already be gone.
    if (attached_ && Engine::running() && &Engine::current() == attached_) {
        attached_->pollInput = std::move(previousPoll_);
        attached_->render = std::move(previousRender_);
    }
    // The renderer's GL objects go before the context.
    renderer_.reset();
    window_.reset();
}

void Display::attach(Engine& engine) {
    attached_ = &engine;
    // The old hooks must be saved before they are replaced below. There is room for one saved
    // pair, so a second attach would overwrite the first.
    previousPoll_ = engine.pollInput;
    previousRender_ = engine.render;
    engine.pollInput = [this, &engine] {
        pumpEvents(engine);
        if (previousPoll_) previousPoll_();
    };
    engine.render = [this] {
        renderer_->frameDue();
        if (previousRender_) previousRender_();
    };
}

void Display::pumpEvents(Engine& engine) {
    // The UI lays itself out on the screen as it is this frame.
    Vec2 screen{static_cast<float>(renderer_->width()), static_cast<float>(renderer_->height())};
    // Runs before the window check, so the canvas gets its size in headless runs as well.
    if (screen != Canvas::screenSize()) Canvas::setScreenSize(screen);
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) engine.quit();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            engine.setFocus(true);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            engine.setFocus(false);
        // Listeners hear quit and focus events too, after the engine has been told of them.
        events_.dispatch(event);
    }
}

void Display::present() {
    if (window_) window_->swap();
}

}  // namespace engine
