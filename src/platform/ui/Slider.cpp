/*
 * Turns set values and pointer positions into one stored value and shows it through the anchors of
 * the fill and handle. Value changes pass through assign, which refuses non-finite input, clamps,
 * and redraws only on a change; setValue adds the event. A pointer goes through setFromPointer and
 * setNormalizedValue into setValue, so it obeys the same rules.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"

namespace engine {
float Slider::clampValue(float value) const {
    // The limits are sorted first, as minValue may be the larger one.
    float clamped = clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) clamped = static_cast<float>(roundHalfEven(clamped));
    return clamped;
}

bool Slider::assign(float value) {
    if (!std::isfinite(value)) {
        log::warning("slider '" + name() + "': ignoring the value " + std::to_string(value));
        return false;
    }
    const float clamped = clampValue(value);
    // Compared after clamping, so dragging on past an end does not fire again.
    if (clamped == value_) return false;
    value_ = clamped;
    updateVisuals();
    return true;
}

void Slider::setValue(float value) {
    if (assign(value)) onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float value) {
    assign(value);
}

void Slider::setMinValue(float value) {
    if (!std::isfinite(value) || value == minValue_) return;
    minValue_ = value;
    setValue(value_);
    // Needed even when the value stays: 5 moves from 0.5 to 0.25 of the way when the range 0 to 10
    // becomes 0 to 20.
    updateVisuals();
}

void Slider::setMaxValue(float value) {
    if (!std::isfinite(value) || value == maxValue_) return;
    maxValue_ = value;
    setValue(value_);
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    setValue(value_);
}

void Slider::setDirection(Direction direction) {
    direction_ = direction;
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return inverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float normalized) {
    setValue(lerpUnclamped(minValue_, maxValue_, clamp01(normalized)));
}

void Slider::setFillRect(RectTransform* fill) {
    fillRect_ = fill;
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    updateVisuals();
}

int Slider::axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const int a = axis();
    if (fillRect_) {
        Vec2 low{0.0f, 0.0f};
        Vec2 high{1.0f, 1.0f};
        // A reversed fill grows from the far end: t = 0.3 spans the anchors 0.7 to 1.
        if (reversed())
            axisOf(low, a) = 1.0f - t;
        else
            axisOf(high, a) = t;
        fillRect_->setAnchors(low, high);
    }
    if (handleRect_) {
        Vec2 low{0.0f, 0.0f};
        Vec2 high{1.0f, 1.0f};
        // Equal anchors make the handle a point on this axis, so its length there is its sizeDelta
        // alone.
        axisOf(low, a) = axisOf(high, a) = reversed() ? 1.0f - t : t;
        handleRect_->setAnchors(low, high);
    }
}

void Slider::setFromPointer(Vec2 screen) {
    const RectTransform* area = slideArea_ ? slideArea_.get() : rectTransform();
    if (!area) return;
    const std::optional<Vec2> local = area->screenToLocal(screen);
    if (!local) return;
    const Rect r = area->rect();
    const int a = axis();
    const float lo = valueOn(r.min(), a);
    const float hi = valueOn(r.max(), a);
    if (lo == hi) return;
    // Both the point and the rectangle are relative to the pivot: on a range of -100 to 100, a
    // local 50 gives 0.75.
    const float t = inverseLerp(lo, hi, valueOn(*local, a));
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    if (isInteractable()) setFromPointer(event.position);
}

void Slider::onDrag(const PointerEvent& event) {
    if (isInteractable()) setFromPointer(event.position);
}

}  // namespace engine
