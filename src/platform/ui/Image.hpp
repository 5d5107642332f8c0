#pragma once

#include "platform/ui/Graphic.hpp"
#include "platform/ui/Sprite.hpp"

namespace engine {

// How much of an image is shown. Horizontal fills from the left or right edge; Radial360 sweeps around
// the centre starting at the bottom, right, top or left.
enum class FillMethod { None, Horizontal, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

// A sprite (or a plain colour without one) over the rectangle, tinted by the colour.
//
// Sliced, the default, draws a sprite that has a border as nine parts: the corners at the border's size
// in canvas units (pixels over the sprite's pixels per unit, shrunk alike where the rectangle is smaller
// than both borders), the edges stretched along themselves and the centre both ways. A sprite without a
// border is stretched whole, as Simple always does.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced };

    Image() = default;
    explicit Image(SpriteHandle sprite, Color color = Color::white())
        : Graphic(color), sprite_(std::move(sprite)) {}

    const SpriteHandle& sprite() const { return sprite_; }
    void setSprite(SpriteHandle sprite) { sprite_ = std::move(sprite); }
    Type type() const { return drawType_; }
    void setType(Type type) { drawType_ = type; }

    FillMethod fillMethod() const { return fillMethod_; }
    // Resets the origin to the method's first one: Left for Horizontal, Bottom for Radial360.
    void setFillMethod(FillMethod method);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    // Horizontal takes Left or Right; another origin falls back to Left with a log line.
    void setFillOrigin(FillOrigin origin);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

    // Whether a point of the rectangle, in 0..1 across and up, is in the shown part.
    bool fillCovers(Vec2 normalized) const;

  private:
    SpriteHandle sprite_;
    Type drawType_ = Type::Sliced;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
