#include "platform/render/UiFrame.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

bool showsNothing(const UiItem& item) {
    if (item.color.a <= 0.0f) return true;
    if (item.text) return item.text->text().empty();
    return item.image->fillMethod() != FillMethod::None && item.image->fillAmount() <= 0.0f;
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
    bool lastWasImage = false;
    for (const UiItem& item : items) {
        const Sprite* sprite = item.image ? item.image->sprite().get() : nullptr;
        if (!item.image || !lastWasImage || sprite != last) ++batches;
        last = sprite;
        lastWasImage = item.image != nullptr;
    }
    return batches;
}

}  // namespace engine
