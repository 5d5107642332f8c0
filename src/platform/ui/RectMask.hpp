#pragma once

#include "platform/scene/Component.hpp"

namespace engine {

// Clips everything under its object to the object's rectangle on screen: graphics draw only inside it
// and pointers outside it pass by them (a list entry scrolled out of a viewport neither shows nor takes
// clicks). The clip is axis-aligned: a turned rectangle clips to its screen bounds. Masks inside masks
// clip to the overlap. A nested canvas is a root of its own and is not clipped.
class RectMask : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
