#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// Normal runs on scaled time; UnscaledTime keeps animating while the time scale is 0 (loading screen,
// result panels).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays an animator controller on its object: the current state's clip is written to the object after
// the updates of each frame. Enabling it (and so activating its object) starts over from the default
// state with the parameters at their defaults; disabling it leaves the animated values where they are.
//
// Transitions are checked every frame and also at once when a parameter is set, so right after
// setTrigger("Hide") the current state (and currentStateLength) is already the one the trigger leads to.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : controller_(std::move(controller)) {
        resetParameters();
    }

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // Unknown parameters (or of the other kind) are logged and ignored; getBool gives false for them.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    // Jumps to the state from its start.
    void play(std::string_view state);

    // Empty, 0 and 0 without a controller or states.
    const std::string& currentStateName() const;
    float currentStateLength() const;
    // Seconds in the state over its length: 1 at the end of the first pass, 2 after a second loop; 1 for
    // a state of length 0.
    float normalizedTime() const;

    void onEnable() override { restart(); }
    void lateUpdate() override;

  private:
    void restart();
    void resetParameters();
    void enter(int state, float time);
    void applyClip();
    void settle();
    bool takeTransition();
    bool conditionsMet(const AnimatorTransition& transition) const;
    int parameter(std::string_view name, AnimatorParameterType type) const;
    const AnimatorState* state() const;

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    int state_ = -1;
    float time_ = 0.0f;
    std::vector<bool> values_;  // one per parameter of the controller
};

}  // namespace engine
