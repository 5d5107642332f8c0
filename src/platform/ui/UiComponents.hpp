#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class RectTransform;

// A component of an object that handles pointer events, with its handler interfaces (none where it
// does not implement one).
struct PointerHandlerEntry {
    Component* component;
    PointerDownHandler* down;
    PointerUpHandler* up;
    PointerClickHandler* click;
    BeginDragHandler* beginDrag;
    DragHandler* drag;
    EndDragHandler* endDrag;
};

// The UI parts of an object. Finding them means asking every component for every type, so they are kept
// per object and found again only when its components change; layout and routing run on these.
struct UiComponents {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    std::vector<Graphic*> graphics;
    std::vector<PointerHandlerEntry> handlers;
};

// The object's parts as its components are now. The reference stays valid until its components change.
const UiComponents& uiComponentsOf(const GameObject& object);

// The object itself or its nearest parent with an enabled handler of the kind, or none.
template <class Handler>
GameObject* pointerHandlerOf(GameObject* start);

// Where a press at an object goes: the object itself or its nearest parents with enabled down, click
// and drag handlers (none where there is none), found in one walk up.
struct PressTargets {
    GameObject* down = nullptr;
    GameObject* click = nullptr;
    GameObject* drag = nullptr;
};
PressTargets pressTargetsOf(GameObject* start);

// Calls every enabled handler of the kind on the object (none: nothing). A handler may add, remove or
// switch off components meanwhile.
template <class Handler, class Call>
void executePointerHandlers(GameObject* object, Call call);

namespace detail {

inline constexpr std::size_t kMaxPointerHandlersPerObject = 8;
void reportTooManyPointerHandlers(const GameObject& object);

template <class Handler>
Handler* as(const PointerHandlerEntry& entry) {
    if constexpr (std::is_same_v<Handler, PointerDownHandler>) return entry.down;
    if constexpr (std::is_same_v<Handler, PointerUpHandler>) return entry.up;
    if constexpr (std::is_same_v<Handler, PointerClickHandler>) return entry.click;
    if constexpr (std::is_same_v<Handler, BeginDragHandler>) return entry.beginDrag;
    if constexpr (std::is_same_v<Handler, DragHandler>) return entry.drag;
    if constexpr (std::is_same_v<Handler, EndDragHandler>) return entry.endDrag;
}

}  // namespace detail

template <class Handler>
GameObject* pointerHandlerOf(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (const PointerHandlerEntry& entry : uiComponentsOf(t->gameObject()).handlers)
            if (detail::as<Handler>(entry) && entry.component->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

template <class Handler, class Call>
void executePointerHandlers(GameObject* object, Call call) {
    if (!object || !object->activeInHierarchy()) return;
    std::array<std::pair<Ref<Component>, Handler*>, detail::kMaxPointerHandlersPerObject> targets;
    std::size_t count = 0;
    for (const PointerHandlerEntry& entry : uiComponentsOf(*object).handlers) {
        Handler* handler = detail::as<Handler>(entry);
        if (!handler || !entry.component->isActiveAndEnabled()) continue;
        if (count == targets.size()) {
            detail::reportTooManyPointerHandlers(*object);
            break;
        }
        targets[count++] = {Ref<Component>(entry.component), handler};
    }
    for (std::size_t i = 0; i < count; ++i)
        if (targets[i].first && targets[i].first->isActiveAndEnabled()) call(*targets[i].second);
}

}  // namespace engine
