#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/ui/Rect.hpp"

namespace engine {

class Image;
class Text;

// One graphic as a backend draws it: exactly one of image or text, its screen corners (bottom-left,
// top-left, top-right, bottom-right), its colour with the canvas groups' alpha applied and the screen
// rectangle its masks clip it to (none: unclipped). Nothing outside the clip may be drawn.
struct UiItem {
    const Image* image = nullptr;
    const Text* text = nullptr;
    std::array<Vec2, 4> corners;
    Vec2 size;  // the rectangle in its own units, before any scale
    Color color;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    std::optional<Rect> clip;
};

// The UI of a frame, canvases in draw order and each canvas's graphics in theirs. Graphics that would
// show nothing (fully transparent, empty fill, empty text, wholly outside their clip) are left out.
struct UiFrame {
    Vec2 screenSize;  // the pixels the canvases were laid out on
    std::vector<UiItem> items;

    static UiFrame collect();
    // Draws needed when consecutive graphics of one texture share a draw: labels and images without a
    // picture use the UI's common texture, every sprite its own.
    int batchCount() const;
};

}  // namespace engine
