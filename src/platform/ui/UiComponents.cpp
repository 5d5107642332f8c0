/*
 * Caches which UI parts each object has and answers from that where a press on an object should
 * go. uiComponentsOf looks up the entry for the object's slot, checks it with matches and has find
 * rebuild it when it is out of date. No one has to announce a component change, since the check
 * runs on each lookup. The cache is one table shared by all callers, without a lock.
 */
#include "platform/ui/UiComponents.hpp"

#include <memory>

#include "platform/log/Log.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {
namespace {

// Who the parts were found for: the object and each of its components by slot and generation, so a
// component freed and another made in its place never passes for the old one.
struct Cached {
    std::uint32_t generation = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> components;
    UiComponents parts;
};

// By object slot, each entry on its own so references stay valid while the table grows.
std::vector<std::unique_ptr<Cached>>& cache() {
    static std::vector<std::unique_ptr<Cached>> bySlot;
    return bySlot;
}

// Compares in order, so reordered components count as a change too. This costs two integer
// comparisons per component, against the ten dynamic casts each one takes in find.
bool matches(const Cached& cached, const GameObject& object) {
    const auto& components = object.components();
    if (cached.generation != object.generation() || cached.components.size() != components.size())
        return false;
    for (std::size_t i = 0; i < components.size(); ++i)
        if (cached.components[i].first != components[i]->slot() ||
            cached.components[i].second != components[i]->generation())
            return false;
    return true;
}

// Refills the entry in place, so the parts' address stays the same while the contents of its lists
// are replaced; a loop over an earlier result must not continue past a rebuild.
void find(Cached& cached, const GameObject& object) {
    cached.generation = object.generation();
    cached.components.clear();
    cached.parts = UiComponents{};
    UiComponents& parts = cached.parts;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        cached.components.emplace_back(c->slot(), c->generation());
        // The first component of a type wins for the single parts, whereas graphics and handlers
        // collect all of them in component order.
        if (!parts.rect) parts.rect = dynamic_cast<RectTransform*>(c);
        if (!parts.canvas) parts.canvas = dynamic_cast<Canvas*>(c);
        if (!parts.group) parts.group = dynamic_cast<CanvasGroup*>(c);
        if (!parts.mask) parts.mask = dynamic_cast<RectMask*>(c);
        if (auto* graphic = dynamic_cast<Graphic*>(c)) parts.graphics.push_back(graphic);
        PointerHandlerEntry entry{c,
                                  dynamic_cast<PointerDownHandler*>(c),
                                  dynamic_cast<PointerUpHandler*>(c),
                                  dynamic_cast<PointerClickHandler*>(c),
                                  dynamic_cast<BeginDragHandler*>(c),
                                  dynamic_cast<DragHandler*>(c),
                                  dynamic_cast<EndDragHandler*>(c)};
        if (entry.down || entry.up || entry.click || entry.beginDrag || entry.drag || entry.endDrag)
            parts.handlers.push_back(entry);
    }
}

}  // namespace

const UiComponents& uiComponentsOf(const GameObject& object) {
    auto& bySlot = cache();
    // Slots index the table directly, so it grows to the highest slot asked for; slots never asked
    // for hold only a null pointer.
    if (object.slot() >= bySlot.size()) bySlot.resize(object.slot() + 1);
    std::unique_ptr<Cached>& entry = bySlot[object.slot()];
    if (!entry) entry = std::make_unique<Cached>();
    Cached& cached = *entry;
    // An object that took over a freed slot has another generation, so it fails the match and the
    // old object's parts are dropped here.
    if (!matches(cached, object)) find(cached, object);
    return cached.parts;
}

PressTargets pressTargetsOf(GameObject* start) {
    PressTargets found;
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject* object = &t->gameObject();
        for (const PointerHandlerEntry& entry : uiComponentsOf(*object).handlers) {
            // Whether a component is enabled is not part of the cache, so it has to be asked on
            // each walk.
            if (!entry.component->isActiveAndEnabled()) continue;
            // The walk goes upwards and a target once set is kept, so the nearest object wins for
            // each kind separately. With a click handler on the start object and a drag handler
            // only on its parent, click is the start object and drag the parent.
            if (entry.down && !found.down) found.down = object;
            if (entry.click && !found.click) found.click = object;
            if (entry.drag && !found.drag) found.drag = object;
        }
        if (found.down && found.click && found.drag) break;
    }
    return found;
}

namespace detail {

void reportTooManyPointerHandlers(const GameObject& object) {
    log::warning("'" + object.name() + "' has more than " + std::to_string(kMaxPointerHandlersPerObject) +
                 " handlers of one pointer event; the rest are skipped");
}

}  // namespace detail
}  // namespace engine
