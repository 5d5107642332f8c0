#pragma once

#include <memory>
#include <string>

#include "platform/animation/AnimatorController.hpp"

namespace game {

// The looks of panels coming and going, as animation data the animators of the menus share.
class MenuAnimations {
  public:
    MenuAnimations() = delete;

    static constexpr float kShowSeconds = 0.35f;
    static constexpr float kHideSeconds = 0.3f;

    // Triggers "Show" and "Hide": fade and grow in, fade and shrink out. Starts shown, so a panel that is
    // switched on without its animation is still seen.
    static std::shared_ptr<const engine::AnimatorController> showHide();
    // Fades and grows in whenever it is switched on; `hideTrigger` fades it out (the result panels).
    static std::shared_ptr<const engine::AnimatorController> showOnEnable(const std::string& hideTrigger);
    // A slow beat of the size, for a button that asks to be pressed.
    static std::shared_ptr<const engine::AnimatorController> pulse();
};

}  // namespace game
