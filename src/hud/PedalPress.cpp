#include "hud/PedalPress.hpp"

#include <algorithm>

#include "hud/Pedals.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {
namespace {

// A pressed pedal is this much shorter and this dark; it goes down or up in an eighth of a second.
constexpr float kPressedHeight = 0.85f;
constexpr float kPressedShade = 0.65f;
constexpr float kTravelPerSecond = 8.0f;

}  // namespace

void PedalPress::update() {
    const float target = Pedals::instance ? Pedals::instance->getTargetValue() : 0.0f;
    const float down = std::clamp(target * value, 0.0f, 1.0f);
    pressed_ = engine::moveTowards(pressed_, down, kTravelPerSecond * engine::Time::unscaledDeltaTime());
    if (auto* rect = getComponent<engine::RectTransform>())
        rect->setLocalScale({1.0f, engine::lerp(1.0f, kPressedHeight, pressed_)});
    if (auto* image = getComponent<engine::Image>()) {
        const float shade = engine::lerp(1.0f, kPressedShade, pressed_);
        image->setColor({shade, shade, shade, 1.0f});
    }
}

}  // namespace game
