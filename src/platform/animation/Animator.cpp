/*
 * Runs a state machine over a controller that it only reads. What changes is kept here: the
 * current state's index, the seconds spent in it and one value per parameter, stored in the
 * controller's order so that a parameter's index fits both lists. Each frame lateUpdate advances
 * the time, writes the pose and then lets settle follow the transitions that are due. Setting a
 * bool or a trigger calls settle as well, so the state can change inside that call.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace engine {
namespace {

// Enough for any sensible chain of instant transitions; stops a cycle of them.
constexpr int kMaxTransitionsPerStep = 8;

// currentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoState;

const char* kindOf(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool ? "bool" : "trigger";
}

}  // namespace

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    restart();
}

void Animator::resetParameters() {
    values_.clear();
    if (!controller_) return;
    // Triggers start unset, whatever their defaultValue says.
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
}

void Animator::restart() {
    resetParameters();
    // Without a controller or a default state this stays at -1, for which state() gives null and
    // lateUpdate does nothing.
    state_ = -1;
    if (controller_ && controller_->defaultState() >= 0) enter(controller_->defaultState(), 0.0f);
}

const AnimatorState* Animator::state() const {
    if (!controller_ || state_ < 0) return nullptr;
    return &controller_->states()[static_cast<std::size_t>(state_)];
}

void Animator::enter(int state, float time) {
    state_ = state;
    time_ = time;
    // Written at once, so an object shown this frame never shows a frame of its old look.
    applyClip();
}

void Animator::applyClip() {
    const AnimatorState* s = state();
    if (!s || !s->clip) return;
    // A looping state of length 2 at 5 seconds shows second 1; one that does not loop holds its
    // end at 2. A loop of length 0 takes the second branch too, since fmod by 0 is not a number.
    const float t = s->loop && s->length > 0.0f ? std::fmod(time_, s->length) : std::min(time_, s->length);
    s->clip->apply(gameObject(), t);
}

void Animator::lateUpdate() {
    if (state_ < 0) return;
    // The time is not wrapped for loops, so normalizedTime keeps growing and an exit time above 1
    // can wait for several passes.
    time_ += updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // The state's own pose first, so one that ends this frame leaves its last keys behind.
    applyClip();
    settle();
}

void Animator::settle() {
    // A chain longer than the limit is not lost: it goes on from the state reached at the next
    // frame or parameter change.
    for (int i = 0; i < kMaxTransitionsPerStep && takeTransition(); ++i) {
    }
}

// Takes the first transition in the controller's order whose source, exit time and conditions all
// fit, so that order decides between several that are due.
bool Animator::takeTransition() {
    const AnimatorState* current = state();
    if (!current) return false;
    const float progress = normalizedTime();
    for (const AnimatorTransition& t : controller_->transitions()) {
        // An any-state transition is passed over while its target is already current; otherwise a
        // bool that stays true would restart that state again and again. A transition with a named
        // source may lead back to itself.
        if (t.from == AnimatorTransition::kAnyState ? t.to == state_ : t.from != state_) continue;
        if (t.exitTime && progress < *t.exitTime) continue;
        if (!conditionsMet(t)) continue;
        // Triggers are used up only now that the transition is certain. One whose exit time has
        // not come keeps its trigger set for a later frame.
        for (const AnimatorCondition& c : t.conditions) {
            // The index needs no check for -1, because the controller refuses transitions with
            // unknown parameters.
            const auto index = static_cast<std::size_t>(controller_->parameterIndex(c.parameter));
            if (controller_->parameters()[index].type == AnimatorParameterType::Trigger)
                values_[index] = false;
        }
        // Time past the exit point carries into the next state, so the sequence does not hang on frame times.
        const float carried = t.exitTime ? std::max(0.0f, time_ - *t.exitTime * current->length) : 0.0f;
        // With length 0.5, exit time 1 and 0.52 seconds in the state, the next one starts at 0.02.
        enter(t.to, carried);
        return true;
    }
    return false;
}

// Every condition must hold, and an empty list counts as met, so such a transition depends on its
// exit time alone.
bool Animator::conditionsMet(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const auto index = static_cast<std::size_t>(controller_->parameterIndex(c.parameter));
        const bool trigger = controller_->parameters()[index].type == AnimatorParameterType::Trigger;
        if (trigger ? !values_[index] : values_[index] != c.value) return false;
    }
    return true;
}

int Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    const int index = controller_ ? controller_->parameterIndex(name) : -1;
    // A parameter of the other kind is treated like a missing one, so setBool cannot set a
    // trigger.
    if (index >= 0 && controller_->parameters()[static_cast<std::size_t>(index)].type == type) return index;
    log::warning(
        "animator on '" + gameObject().name() + "'" +
        (controller_ ? " (controller '" + controller_->name() + "')" : std::string(" without a controller")) +
        ": no " + kindOf(type) + " parameter '" + std::string(name) + "'; ignored");
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    const int index = parameter(name, AnimatorParameterType::Bool);
    if (index < 0) return;
    values_[static_cast<std::size_t>(index)] = value;
    settle();
}

bool Animator::getBool(std::string_view name) const {
    const int index = parameter(name, AnimatorParameterType::Bool);
    return index >= 0 && values_[static_cast<std::size_t>(index)];
}

void Animator::setTrigger(std::string_view name) {
    const int index = parameter(name, AnimatorParameterType::Trigger);
    if (index < 0) return;
    // If settle finds no transition for it, the trigger stays set until one uses it, resetTrigger
    // clears it or the animator restarts.
    values_[static_cast<std::size_t>(index)] = true;
    settle();
}

void Animator::resetTrigger(std::string_view name) {
    const int index = parameter(name, AnimatorParameterType::Trigger);
    if (index >= 0) values_[static_cast<std::size_t>(index)] = false;
}

void Animator::play(std::string_view name) {
    const int index = controller_ ? controller_->stateIndex(name) : -1;
    if (index < 0) {
        log::warning("animator on '" + gameObject().name() + "': no state '" + std::string(name) +
                     "' to play");
        return;
    }
    // Goes around the transitions: no condition is checked and set triggers stay set. Playing the
    // current state starts it over.
    enter(index, 0.0f);
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = state();
    return s ? s->name : kNoState;
}

float Animator::currentStateLength() const {
    const AnimatorState* s = state();
    return s ? s->length : 0.0f;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = state();
    if (!s) return 0.0f;
    // A state of length 0 counts as finished, so an exit time of 1 is met at once and nothing is
    // divided by 0.
    return s->length > 0.0f ? time_ / s->length : 1.0f;
}

}  // namespace engine
