/*
 * Carries a component through being enabled, disabled and destroyed, and ties its routines to it.
 * setEnabled() keeps live_ in step with the hooks and tells the engine which components to run.
 * Routines are started with the component as owner, so stopping by owner ends them together.
 * Memory comes from a pool shared by the component types.
 */
#include "platform/scene/Component.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/memory/SmallObjectPool.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/RoutineScheduler.hpp"

namespace engine {

// Members missing from this list take their defaults, so a new private field is not copied unless
// it is added here.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    RoutineScheduler::current().stopAll(this);
    if (Engine::running()) Engine::current().delist(*this);
}

void* Component::operator new(std::size_t size) {
    return SmallObjectPool::allocate(size);
}
void Component::operator delete(void* memory, std::size_t size) {
    // The destructor is virtual, so size is that of the concrete type and matches what operator
    // new asked for.
    SmallObjectPool::release(memory, size);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before being attached only the flag changes; GameObject::attach() reads it later.
    if (!gameObject_) return;
    Engine& engine = Engine::current();
    if (enabled && gameObject_->activeInHierarchy() && !live_) {
        live_ = true;
        onEnable();
        // onEnable may have switched the component off again; queueing it then would run a
        // component that is not live.
        if (!live_) return;
        // start runs once, so a component enabled again goes straight back to the phase lists.
        if (started_)
            engine.enlist(*this);
        else
            engine.queueStart(*this);
    } else if (!enabled && live_) {
        live_ = false;
        engine.delist(*this);
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        log::warning("a routine of '" + (gameObject_ ? name() : std::string("?")) +
                     "' was not started: its object is inactive");
        return {};
    }
    return RoutineScheduler::current().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineHandle routine) {
    RoutineScheduler::current().stop(routine);
}

void Component::stopAllRoutines() {
    RoutineScheduler::current().stopAll(this);
}

namespace {
// The action is a by-value parameter, so the coroutine keeps its own copy alive through the wait.
Routine delayedCall(std::function<void()> action, float delaySeconds) {
    co_await waitForSeconds(delaySeconds);
    action();
}
}  // namespace

RoutineHandle Component::invoke(std::function<void()> action, float delaySeconds) {
    return startRoutine(delayedCall(std::move(action), delaySeconds));
}

}  // namespace engine
