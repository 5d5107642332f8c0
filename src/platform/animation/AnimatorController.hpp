#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.hpp"

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
};

// A state plays its clip (if any) for its length in seconds, once or looping.
struct AnimatorState {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::shared_ptr<const AnimationClip> clip;
};

// For a bool: met while it equals value. For a trigger: met while it is set (value is ignored); a taken
// transition uses its triggers up.
struct AnimatorCondition {
    std::string parameter;
    bool value = true;
};

// From a state (or from any state: from = kAnyState) to another when every condition is met and, with an
// exit time, once the state's normalized time reaches it (1 = the end of its length).
struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;
};

// The shared data of an animation controller: parameters, states (the first one added is the default)
// and transitions, checked in the order added with any-state transitions first. Bad references (an
// unknown state or parameter) are logged with the controller's name and left out.
class AnimatorController {
  public:
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    AnimatorController& addBool(std::string name, bool defaultValue = false);
    AnimatorController& addTrigger(std::string name);
    AnimatorController& addState(AnimatorState state);
    // A state as long as its clip.
    AnimatorController& addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 bool loop = false);
    AnimatorController& addTransition(const std::string& from, const std::string& to,
                                      std::vector<AnimatorCondition> conditions,
                                      std::optional<float> exitTime = std::nullopt);
    AnimatorController& addAnyStateTransition(const std::string& to,
                                              std::vector<AnimatorCondition> conditions);
    AnimatorController& setDefaultState(const std::string& name);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    // -1 when there is none of that name.
    int stateIndex(std::string_view name) const;
    int parameterIndex(std::string_view name) const;

  private:
    AnimatorController& addParameter(AnimatorParameter parameter);
    AnimatorController& addTransitionFrom(int from, const std::string& to,
                                          std::vector<AnimatorCondition> conditions,
                                          std::optional<float> exitTime);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    int defaultState_ = -1;
};

}  // namespace engine
