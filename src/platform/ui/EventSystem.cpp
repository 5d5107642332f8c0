/*
 * Turns pointer presses, moves and releases into handler calls on UI objects, and lets scripts
 * find or click objects through the same path. Each pointer id has its own record of position,
 * press and drag targets, which a press fills, moves update and a release empties. The object hit
 * comes from the topmost raycaster that finds one, and is remembered until the position or the
 * layout version changes. Injected input is ignored unless this system is the current one and
 * enabled.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/GraphicRaycaster.hpp"
#include "platform/ui/UiComponents.hpp"

namespace engine {
namespace {

// Depth first, so a match deep under an earlier sibling wins over a later sibling. An inactive
// object hides its whole subtree from the search.
GameObject* findActiveByName(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (object.name() == name) return &object;
        if (GameObject* found = findActiveByName(*child, name)) return found;
    }
    return nullptr;
}

// A plain name is searched at any depth, the canvas included; a path is followed from the canvas.
// For a canvas named "Menu", "Menu/Panel/Ok" is first tried as "Panel/Ok" below it, then as the
// full path, in case a child is called "Menu" too.
GameObject* findUnder(Transform& canvasRoot, std::string_view pathOrName) {
    GameObject& root = canvasRoot.gameObject();
    if (pathOrName.find('/') == std::string_view::npos)
        return root.name() == pathOrName ? &root : findActiveByName(canvasRoot, pathOrName);
    const std::string_view first = pathOrName.substr(0, pathOrName.find('/'));
    Transform* found = first == root.name() ? canvasRoot.find(pathOrName.substr(first.size() + 1)) : nullptr;
    if (!found) found = canvasRoot.find(pathOrName);
    return found && found->gameObject().activeInHierarchy() ? &found->gameObject() : nullptr;
}

}  // namespace

void EventSystem::awake() {
    if (current_ && current_ != this) {
        log::warning("a second event system '" + name() + "' was made; it removes itself");
        GameObject::destroy(gameObject());
        return;
    }
    current_ = this;
}

void EventSystem::onDisable() {
    // Presses in flight are dropped without events: this also runs while the scene is torn down, when
    // their targets may be past their own destroy hooks.
    pointers_.clear();
}

void EventSystem::onDestroy() {
    // A duplicate that removed itself in awake was never current, so its destruction leaves the
    // first system in place.
    if (current_ == this) current_ = nullptr;
}

bool EventSystem::accepting() const {
    return current_ == this && isActiveAndEnabled();
}

EventSystem::Pointer& EventSystem::pointer(int id) {
    Pointer& p = pointers_[id];
    p.id = id;
    return p;
}

PointerEvent EventSystem::eventFor(const Pointer& p, Vec2 delta, GameObject* hit) const {
    return {p.id, p.position, delta, p.pressPosition, hit, p.dragging};
}

// A miss is remembered as well, so repeated queries over empty screen space cast no rays until
// something changes.
GameObject* EventSystem::objectUnderPointer(Vec2 screen) const {
    const std::uint64_t version = RectTransform::layoutVersion();
    if (lastHit_.version == version && lastHit_.screen == screen) return lastHit_.object.get();
    GameObject* hit = nullptr;
    for (const GraphicRaycaster* raycaster : GraphicRaycaster::topmostFirst()) {
        if (Graphic* graphic = raycaster->raycast(screen)) {
            hit = &graphic->gameObject();
            break;
        }
    }
    lastHit_ = {screen, version, hit};
    return hit;
}

std::optional<Vec2> EventSystem::pointerPosition(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return std::nullopt;
    return it->second.position;
}

bool EventSystem::isPointerDown(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

void EventSystem::injectPointerDown(int pointerId, Vec2 screen) {
    if (!accepting()) return;
    Pointer& p = pointer(pointerId);
    if (p.down) {  // a lost release: end that press first
        // Without eligibility, and with nothing under the pointer, the old press gets its up and
        // any end of drag but no click.
        p.eligibleForClick = false;
        release(p, nullptr);
    }
    p.position = p.pressPosition = screen;
    p.down = true;
    p.dragging = false;
    p.eligibleForClick = true;
    GameObject* hit = objectUnderPointer(screen);
    const PressTargets targets = pressTargetsOf(hit);
    GameObject* pressed = targets.down;
    // An object that handles clicks but not presses is still remembered here, so the release can
    // match it; the down event below goes to the down handler alone.
    p.press = pressed ? pressed : targets.click;
    p.drag = targets.drag;
    const PointerEvent event = eventFor(p, {}, hit);
    executePointerHandlers<PointerDownHandler>(pressed,
                                               [&](PointerDownHandler& h) { h.onPointerDown(event); });
}

// While the pointer is up, a move just records the position. The drag threshold is measured from
// the press position, not from the last move: with a threshold of 10, steps of 4 and 7 in one
// direction begin the drag on the second.
void EventSystem::injectPointerMove(int pointerId, Vec2 screen) {
    if (!accepting()) return;
    Pointer& p = pointer(pointerId);
    const Vec2 delta = screen - p.position;
    p.position = screen;
    if (!p.down) return;
    const bool beginning = !p.dragging && (screen - p.pressPosition).magnitude() >= dragThreshold_;
    // The click is lost even when nothing here can be dragged.
    if (beginning) p.eligibleForClick = false;
    if (!p.drag || !(beginning || p.dragging)) return;
    GameObject* hit = objectUnderPointer(screen);
    if (beginning) {
        // When the drag belongs to another object, such as a list around a pressed button, the
        // pressed object gets its up now. Clearing the press keeps the release from sending a
        // second one. If both are the same object, its up waits for the release.
        if (p.press && p.press.get() != p.drag.get()) {
            GameObject* pressed = p.press.get();
            p.press.reset();
            const PointerEvent up = eventFor(p, delta, hit);
            executePointerHandlers<PointerUpHandler>(pressed,
                                                     [&](PointerUpHandler& h) { h.onPointerUp(up); });
        }
        // Set before the begin event is built, so that event already reports dragging, while the
        // up event above does not.
        p.dragging = true;
        const PointerEvent begin = eventFor(p, delta, hit);
        executePointerHandlers<BeginDragHandler>(p.drag.get(),
                                                 [&](BeginDragHandler& h) { h.onBeginDrag(begin); });
    }
    const PointerEvent drag = eventFor(p, delta, hit);
    executePointerHandlers<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(drag); });
}

void EventSystem::injectPointerUp(int pointerId, Vec2 screen) {
    if (!accepting()) return;
    Pointer& p = pointer(pointerId);
    // A release that jumps past the threshold therefore begins a drag and loses its click.
    if (p.down && screen != p.position) injectPointerMove(pointerId, screen);  // the last stretch first
    p.position = screen;
    if (p.down) release(p, objectUnderPointer(screen));
}

// Handlers run in the order up, click, end of drag. Targets and the event are taken from the
// record before it is cleared, so handlers still see whether a drag was ending.
void EventSystem::release(Pointer& p, GameObject* over) {
    const PointerEvent event = eventFor(p, {}, over);
    GameObject* pressed = p.press.get();
    GameObject* dragged = p.dragging ? p.drag.get() : nullptr;
    // The click handler found from the object under the release must be the pressed object:
    // pressing one button and releasing over another clicks neither.
    const bool click =
        p.eligibleForClick && pressed && pointerHandlerOf<PointerClickHandler>(over) == pressed;
    // The pointer is free before any handler runs, so a handler may press again.
    p.down = p.dragging = p.eligibleForClick = false;
    p.press.reset();
    p.drag.reset();
    executePointerHandlers<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(event); });
    if (click)
        executePointerHandlers<PointerClickHandler>(pressed,
                                                    [&](PointerClickHandler& h) { h.onPointerClick(event); });
    executePointerHandlers<EndDragHandler>(dragged, [&](EndDragHandler& h) { h.onEndDrag(event); });
}

GameObject* EventSystem::findUiObject(std::string_view pathOrName) {
    const std::vector<Canvas*> canvases = Canvas::canvasesInDrawOrder();
    // Walks the draw order backwards, so of two matches the one on the topmost canvas is returned.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* found = findUnder((*it)->transform(), pathOrName)) return found;
    return nullptr;
}

// Aims at the centre of the target's rectangle and refuses if something outside the target covers
// that point, as it would for a real pointer. True means the press and release were sent, not that
// a handler reacted.
bool EventSystem::click(GameObject& target) {
    const RectTransform* rect = target.getComponent<RectTransform>();
    if (!accepting() || !rect || !target.activeInHierarchy()) {
        log::warning("click on '" + target.name() +
                     "' refused: it is not an active UI object or no event system runs");
        return false;
    }
    const RectLayout layout = rect->layout();
    const Vec2 centre = layout.toScreen.apply(layout.rect.center());
    GameObject* over = objectUnderPointer(centre);
    if (!over || !over->transform().isChildOf(target.transform())) {
        log::warning(
            "click on '" + target.name() + "' refused: " +
            (over ? "'" + over->name() + "' is on top there" : std::string("nothing there takes pointers")));
        return false;
    }
    Input::noteUse();
    injectPointerDown(kScriptPointerId, centre);
    injectPointerUp(kScriptPointerId, centre);
    return true;
}

}  // namespace engine
