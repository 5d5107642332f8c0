/*
 * Flattens the graphics of the canvases into one list for a backend to draw in order. collect()
 * builds an item for each image or text and drops those that would not show. batchCount() then
 * works from the order of that list, counting the changes of texture.
 */
#include "platform/render/UiFrame.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

bool clippedAway(const UiItem& item) {
    if (!item.clip) return false;
    // The test uses the bounds of the corners, so a rotated graphic is dropped only when its whole
    // bounding box misses the clip.
    const Rect shown = intersectionOf(boundsOf(item.corners), *item.clip);
    return shown.width <= 0.0f || shown.height <= 0.0f;
}

bool showsNothing(const UiItem& item) {
    if (item.color.a <= 0.0f || clippedAway(item)) return true;
    if (item.text) return item.text->text().empty();
    // Past the text test the item must have an image, because collect() skips graphics that are
    // neither.
    return item.image->fillMethod() != FillMethod::None && item.image->fillAmount() <= 0.0f;
}

// The sprite whose texture a graphic draws with; none for the common one.
const Sprite* textureOf(const UiItem& item) {
    const Sprite* sprite = item.image ? item.image->sprite().get() : nullptr;
    return sprite && (sprite->textureId || !sprite->pixels.empty()) ? sprite : nullptr;
}

}  // namespace

UiFrame UiFrame::collect() {
    UiFrame frame{Canvas::screenSize(), {}};
    for (const Canvas* canvas : Canvas::canvasesInDrawOrder()) {
        const float scale = canvas->scaleFactor();
        for (const DrawItem& draw : canvas->graphicsInDrawOrder()) {
            UiItem item;
            item.image = dynamic_cast<const Image*>(draw.graphic);
            item.text = item.image ? nullptr : dynamic_cast<const Text*>(draw.graphic);
            if (!item.image && !item.text) continue;
            item.corners = draw.corners;
            item.size = draw.size;
            item.clip = draw.clip;
            item.color = draw.graphic->color();
            item.color.a *= draw.groupAlpha;
            item.scaleFactor = scale;
            if (!showsNothing(item)) frame.items.push_back(item);
        }
    }
    return frame;
}

int UiFrame::batchCount() const {
    int batches = 0;
    const Sprite* last = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Sprite* sprite = textureOf(items[i]);
        // Textures A, A, B, A make three batches, since only neighbours can share a draw. The
        // first item needs its own test because a null last also stands for the common texture.
        if (i == 0 || sprite != last) ++batches;
        last = sprite;
    }
    return batches;
}

}  // namespace engine
