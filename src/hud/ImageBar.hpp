#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/Image.hpp"

namespace game {

// A filled bar whose fill glides to each new value at 0.2 fill per second (time, score and health bars).
// A new value while it glides turns the running glide towards it, so a value set every frame (the
// countdown's) costs no new routine each frame.
class ImageBar {
  public:
    engine::Ref<engine::Image> bar;
    // Optional: the empty bar drawn under the fill (its parent), shown and hidden with it, so that a bar
    // at nothing still reads as a bar.
    engine::Ref<engine::Image> track;
    // The full fill amount: the image's fill when Start ran.
    float maxValue = 0.0f;

    // The bar's fill animations run on behaviour.
    void Start(engine::Component& behaviour);
    void SetActive(bool value);
    // Fill-amount units, 0 .. maxValue.
    void SetValue(float value);
    // Shows the value at once, without the glide: a drive's starting value.
    void showAtOnce(float value);
    bool Activated() const;
    // The fill as a share of maxValue.
    float getValue() const;

    void references(engine::ReferenceVisitor& visit) { visit(bar, track, behaviour_); }

  private:
    engine::Routine glide();
    // What showing and hiding the bar toggles: the track, which holds the fill, or the fill alone.
    engine::GameObject* shownObject() const;

    engine::RoutineHandle enumerator_;
    float target_ = 0.0f;
    engine::Ref<engine::Component> behaviour_;
};

}  // namespace game
