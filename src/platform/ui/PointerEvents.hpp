#pragma once

#include "platform/math/Vector.hpp"

namespace engine {

class GameObject;

// One pointer's event as handlers see it. Positions are screen pixels (origin bottom-left, y up).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;                 // since the previous event of this pointer
    Vec2 pressPosition;         // where the pointer went down
    GameObject* hit = nullptr;  // the object under the pointer now, if any (valid during the call only)
    bool dragging = false;
};

// Interfaces a component implements to receive pointer events. The event system sends each event to
// the object that was hit or, when that has no handler of the kind, to the nearest parent that has one.
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};

// A press and release on the same object without moving past the drag threshold.
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};

// Drags go to the nearest object with a DragHandler, from the moment the pointer moves past the
// threshold until it is released, even when it leaves the object.
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& event) = 0;
};

class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
