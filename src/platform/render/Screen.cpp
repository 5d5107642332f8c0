/*
 * Forwards screen queries to the current renderer, looked up afresh on each call, so callers need
 * no renderer check of their own.
 */
#include "platform/render/Screen.hpp"

#include "platform/render/Renderer.hpp"

namespace engine {

int Screen::width() {
    return Renderer::current() ? Renderer::current()->width() : 0;
}

int Screen::height() {
    return Renderer::current() ? Renderer::current()->height() : 0;
}

RgbImage Screen::capture() {
    return Renderer::current() ? Renderer::current()->captureScreen() : RgbImage();
}

}  // namespace engine
