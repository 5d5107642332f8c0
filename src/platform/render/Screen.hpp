#pragma once

#include "platform/render/RgbImage.hpp"

namespace engine {

// The screen as game code sees it, through the current renderer (0 x 0 and empty captures without one).
class Screen {
  public:
    static int width();
    static int height();
    // The last frame drawn, 24-bit RGB. Call at the end of a frame to get that frame whole.
    static RgbImage capture();
};

}  // namespace engine
