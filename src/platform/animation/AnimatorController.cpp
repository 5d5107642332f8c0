/*
 * Builds the tables of parameters, states and transitions that animators read. Transitions refer
 * to states by index, and since entries are only ever appended to the state and parameter lists,
 * an index once given stays right. Names are checked as things are added, so states and parameters
 * must be in place before a transition that uses them. A rejected entry is logged and dropped, and
 * the add methods still return the controller, so a chain of calls carries on.
 */
#include "platform/animation/AnimatorController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"

namespace engine {

AnimatorController& AnimatorController::addParameter(AnimatorParameter parameter) {
    // Bools and triggers share one set of names, so a trigger cannot take the name of an existing
    // bool.
    if (parameterIndex(parameter.name) >= 0) {
        log::warning("animator controller '" + name_ + "': parameter '" + parameter.name +
                     "' added twice; kept the first");
        return *this;
    }
    parameters_.push_back(std::move(parameter));
    return *this;
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
    return addParameter({std::move(name), AnimatorParameterType::Bool, defaultValue});
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
    return addParameter({std::move(name), AnimatorParameterType::Trigger, false});
}

AnimatorController& AnimatorController::addState(AnimatorState state) {
    if (stateIndex(state.name) >= 0) {
        log::warning("animator controller '" + name_ + "': state '" + state.name +
                     "' added twice; kept the first");
        return *this;
    }
    // Animators divide by the length and wrap time with it, so only finite values from 0 up are
    // stored. An infinite length, for one, would keep the normalized time at 0 and no later exit
    // time would ever come.
    if (!std::isfinite(state.length) || state.length < 0.0f) {
        log::warning("animator controller '" + name_ + "': state '" + state.name + "' has length " +
                     std::to_string(state.length) + "; using 0");
        state.length = 0.0f;
    }
    states_.push_back(std::move(state));
    // The first state accepted has index 0 and stays the default until setDefaultState names
    // another.
    if (defaultState_ < 0) defaultState_ = 0;
    return *this;
}

AnimatorController& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 bool loop) {
    // The length is read once, so keys added to the clip afterwards do not make the state longer.
    // A null clip gives a state of length 0, which counts as finished as soon as it is entered.
    const float length = clip ? clip->length() : 0.0f;
    return addState(AnimatorState{std::move(name), length, loop, std::move(clip)});
}

AnimatorController& AnimatorController::addTransition(const std::string& from, const std::string& to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      std::optional<float> exitTime) {
    // Looked up now and stored as an index, so the source state has to be added before this call.
    const int source = stateIndex(from);
    if (source < 0) {
        log::warning("animator controller '" + name_ + "': transition from unknown state '" + from +
                     "' left out");
        return *this;
    }
    return addTransitionFrom(source, to, std::move(conditions), exitTime);
}

AnimatorController& AnimatorController::addAnyStateTransition(const std::string& to,
                                                              std::vector<AnimatorCondition> conditions) {
    // There is no exit time, so the transition is due as soon as its conditions hold, however far
    // the current state has played.
    return addTransitionFrom(AnimatorTransition::kAnyState, to, std::move(conditions), std::nullopt);
}

// Both kinds of transition end up here, and all checks come before the insert, so a rejected one
// leaves the list as it was.
AnimatorController& AnimatorController::addTransitionFrom(int from, const std::string& to,
                                                          std::vector<AnimatorCondition> conditions,
                                                          std::optional<float> exitTime) {
    const int target = stateIndex(to);
    if (target < 0) {
        log::warning("animator controller '" + name_ + "': transition to unknown state '" + to +
                     "' left out");
        return *this;
    }
    // One unknown parameter drops the whole transition, not just that condition, as with one
    // condition fewer it would be taken too easily. Animators rely on this when they use a
    // condition's parameter index unchecked.
    for (const AnimatorCondition& condition : conditions) {
        if (parameterIndex(condition.parameter) < 0) {
            log::warning("animator controller '" + name_ + "': transition to '" + to +
                         "' uses unknown parameter '" + condition.parameter + "'; left out");
            return *this;
        }
    }
    AnimatorTransition transition{from, target, std::move(conditions), exitTime};
    // Any-state transitions are checked first.
    const auto position = from == AnimatorTransition::kAnyState
                              ? std::find_if(transitions_.begin(), transitions_.end(),
                                             [](const AnimatorTransition& t) {
                                                 return t.from != AnimatorTransition::kAnyState;
                                             })
                              : transitions_.end();
    // An any-state transition goes in before the first ordinary one and so behind the any-state
    // ones already there. With any-state A and ordinary B and C in the list, adding any-state D
    // gives A, D, B, C.
    transitions_.insert(position, std::move(transition));
    return *this;
}

// An unknown name keeps the default there was. Animators read the default when they restart, so
// one already playing is not moved by a change here.
AnimatorController& AnimatorController::setDefaultState(const std::string& name) {
    const int index = stateIndex(name);
    if (index < 0)
        log::warning("animator controller '" + name_ + "': default state '" + name + "' does not exist");
    else
        defaultState_ = index;
    return *this;
}

// The result is the position in states(), which transitions store and animators use directly. The
// comparison is exact, including upper and lower case.
int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The same index picks the parameter's definition here and its current value in each animator.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
