#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "platform/scene/Component.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace engine {

// Routes pointer input to the UI: one per process (a second one destroys its own object), usually on an
// object that survives scene loads. Input (real devices, the script player, tests) calls the inject
// functions with screen positions in pixels, origin bottom-left, y up.
//
// Down goes to the topmost hit graphic of all canvases with an enabled raycaster (higher sort order
// first), or the nearest parent that handles it; up goes to the object that took the down; a click
// follows when down and up land on the same click handler and the pointer never moved past the drag
// threshold. Moving past the threshold begins a drag on the nearest object with a DragHandler; drag and
// end drag follow it wherever the pointer goes. When a drag starts on another object than the one
// pressed (a list entry inside a scroll view), the pressed one gets its up at once.
class EventSystem : public Component {
  public:
    static constexpr float kDefaultDragThreshold = 10.0f;
    static constexpr int kScriptPointerId = -2;  // the pointer of programmatic clicks

    static EventSystem* current() { return current_; }

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    void injectPointerDown(int pointerId, Vec2 screen);
    void injectPointerMove(int pointerId, Vec2 screen);
    void injectPointerUp(int pointerId, Vec2 screen);

    // The object of the topmost graphic that takes pointer input at the point, or none.
    GameObject* objectUnderPointer(Vec2 screen) const;
    // Where a pointer last was, none for a pointer never seen; whether it is down.
    std::optional<Vec2> pointerPosition(int pointerId) const;
    bool isPointerDown(int pointerId) const;

    // An active UI object by child path from a canvas ("Menu/Buttons/Play", the canvas's own name first)
    // or by name anywhere under an active canvas; topmost canvas first.
    static GameObject* findUiObject(std::string_view pathOrName);
    // Sends down, up and click at the centre of the object, as a tap there would. Refused with a log
    // line (and false) when something else is the topmost hit there or the object cannot be hit.
    bool click(GameObject& target);

    EventSystem() = default;
    EventSystem(const EventSystem&) = delete;

    void awake() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 pressPosition;
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<GameObject> press;  // took the down (or handles clicks)
        Ref<GameObject> drag;   // takes the drags
    };

    Pointer& pointer(int id);
    PointerEvent eventFor(const Pointer& p, Vec2 delta, GameObject* hit) const;
    void release(Pointer& p, GameObject* over);
    bool accepting() const;

    // The last hit test, reused while the point and the UI stay the same (a tap's release).
    struct LastHit {
        Vec2 screen;
        std::uint64_t version = 0;
        Ref<GameObject> object;
    };

    float dragThreshold_ = kDefaultDragThreshold;
    mutable LastHit lastHit_;
    std::map<int, Pointer> pointers_;  // map: references stay valid while handlers add pointers

    inline static EventSystem* current_ = nullptr;
};

}  // namespace engine
