#pragma once

#include "platform/ui/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// A value between minValue and maxValue, set by pressing or dragging along the slider's rectangle (or
// its slide area). The fill rectangle stretches to the value and the handle sits at it, both through
// their anchors along the slider's axis.
class Slider : public Selectable, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Fires with the new value, only when the value changes.
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // A new range clamps the value into it (and reports a change).
    void setMinValue(float value);
    void setMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    // Values round to whole numbers (halves to the even neighbour).
    void setWholeNumbers(bool whole);
    Direction direction() const { return direction_; }
    void setDirection(Direction direction);

    float value() const { return value_; }
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float normalized);

    void setFillRect(RectTransform* fill);
    void setHandleRect(RectTransform* handle);
    // The rectangle the pointer slides along; the slider's own one when none is set.
    void setSlideArea(RectTransform* area) { slideArea_ = area; }

    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void references(ReferenceVisitor& visit) override { visit(fillRect_, handleRect_, slideArea_); }

  private:
    float clampValue(float value) const;
    // Returns whether the value changed.
    bool assign(float value);
    void setFromPointer(Vec2 screen);
    void updateVisuals();
    int axis() const;
    bool reversed() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    Ref<RectTransform> slideArea_;
};

}  // namespace engine
