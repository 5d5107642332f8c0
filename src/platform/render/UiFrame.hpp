#pragma once

#include <array>
#include <vector>

#include "platform/math/Vector.hpp"

namespace engine {

class Image;
class Text;

// One graphic as a backend draws it: exactly one of image or text, its screen corners (bottom-left,
// top-left, top-right, bottom-right) and its colour with the canvas groups' alpha applied.
struct UiItem {
    const Image* image = nullptr;
    const Text* text = nullptr;
    std::array<Vec2, 4> corners;
    Color color;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
};

// The UI of a frame, canvases in draw order and each canvas's graphics in theirs. Graphics that would
// show nothing (fully transparent, empty fill, empty text) are left out.
struct UiFrame {
    Vec2 screenSize;  // the pixels the canvases were laid out on
    std::vector<UiItem> items;

    static UiFrame collect();
    // Draws needed when consecutive graphics of one texture share a draw: labels and images without a
    // picture use the UI's common texture, every sprite its own.
    int batchCount() const;
};

}  // namespace engine
