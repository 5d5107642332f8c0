/*
 * Keeps one list of the enabled raycasters and answers which graphic of a canvas lies under a
 * point. Enabling and disabling edit the list and mark the layout changed; the order is restored
 * only when topmostFirst is called. A raycast reads the hit lists its canvas provides.
 */
#include "platform/ui/GraphicRaycaster.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace engine {
namespace {

// Sorted topmost first on each use (there are a handful, nearly always in order already).
std::vector<GraphicRaycaster*>& enabledRaycasters() {
    static std::vector<GraphicRaycaster*> raycasters;
    return raycasters;
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    // Looked up on first use, and again for as long as the reference is empty.
    if (!canvas_) canvas_ = getComponent<Canvas>();
    return canvas_.get();
}

bool GraphicRaycaster::above(const GraphicRaycaster& other) const {
    const Canvas* own = canvas();
    const Canvas* theirs = other.canvas();
    // A raycaster with a canvas goes above one without; of two without, neither is above the
    // other.
    if (!own || !theirs) return own && !theirs;
    return own->drawsOver(*theirs);
}

Graphic* GraphicRaycaster::raycast(Vec2 screen) const {
    const Canvas* own = canvas();
    if (!own || !own->isActiveAndEnabled()) return nullptr;
    const std::vector<Rect>& bounds = own->hitBounds();
    const std::vector<HitTarget>& targets = own->hitTargets();
    // Both lists share one index. Walking from the back makes the last listed match win.
    for (std::size_t i = bounds.size(); i-- > 0;) {
        if (!bounds[i].contains(screen)) continue;
        const HitTarget& target = targets[i];
        // The bounds are a coarse test: those of a turned rectangle also hold corners outside it,
        // so unless the target is exact the point is tested again in local space.
        if (target.exact || target.localRect.contains(target.fromScreen.apply(screen))) return target.graphic;
    }
    return nullptr;
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::topmostFirst() {
    // Insertion sort: stable, in place and without allocation, for a list that is nearly always sorted.
    auto& raycasters = enabledRaycasters();
    for (std::size_t i = 1; i < raycasters.size(); ++i) {
        GraphicRaycaster* moving = raycasters[i];
        std::size_t j = i;
        for (; j > 0 && moving->above(*raycasters[j - 1]); --j)
            raycasters[j] = raycasters[j - 1];
        raycasters[j] = moving;
    }
    // This is the live list: enabling or disabling a raycaster while looping over it changes it
    // underfoot.
    return raycasters;
}

void GraphicRaycaster::onEnable() {
    auto& raycasters = enabledRaycasters();
    // Removing first keeps each raycaster listed once.
    raycasters.erase(std::remove(raycasters.begin(), raycasters.end(), this), raycasters.end());
    raycasters.push_back(this);
    RectTransform::markLayoutChanged();
}

void GraphicRaycaster::onDisable() {
    auto& raycasters = enabledRaycasters();
    raycasters.erase(std::remove(raycasters.begin(), raycasters.end(), this), raycasters.end());
    RectTransform::markLayoutChanged();
}

}  // namespace engine
