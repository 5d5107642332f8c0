#pragma once

#include <string_view>

#include "platform/ui/Sprite.hpp"

namespace scenes {

// The pictures of the game's UI, painted in code once and shared. White shapes take the image's colour;
// the steering wheel, pedals and dial faces carry their own colours.
class GameSprites {
  public:
    GameSprites() = delete;

    static const engine::SpriteHandle& circle();
    static const engine::SpriteHandle& ring();
    static const engine::SpriteHandle& roundedPanel();
    // Rounded panels in the colours of an owned item (blue) and one for sale (red).
    static const engine::SpriteHandle& ownedItem();
    static const engine::SpriteHandle& forSaleItem();
    // White with alpha rising from a clear middle to the edges.
    static const engine::SpriteHandle& vignette();
    // A white tick on a green disc.
    static const engine::SpriteHandle& tick();
    static const engine::SpriteHandle& steeringWheel();
    static const engine::SpriteHandle& pedal();
    static const engine::SpriteHandle& gaugeFace();
    static const engine::SpriteHandle& needle();

    // Icons by name: "ArrowLeft", "ArrowRight", "Pause", "Play", "Home", "Restart", "Camera",
    // "HandBrake"; the upgrade items' pictures of the garage content ("SpoilerWing", "RimRace",
    // "EngineTuned", ...); "CarSilhouette", a car's side view for the paint list to tint. An unknown name
    // is logged and gives the circle.
    static const engine::SpriteHandle& icon(std::string_view name);
};

}  // namespace scenes
