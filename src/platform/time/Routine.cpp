/*
 * Ties a coroutine's frame to its Routine until release() gives it up, and builds every condition
 * wait here on waitUntil.
 */
#include "platform/time/Routine.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // Nothing is rethrown, so the coroutine goes on to its final suspend and counts as done.
    log::currentException("a timed routine ended with an exception");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

detail::ConditionAwaiter waitUntil(std::function<bool()> condition) {
    return {std::move(condition)};
}

detail::ConditionAwaiter waitWhile(std::function<bool()> condition) {
    return waitUntil([condition = std::move(condition)] { return !condition(); });
}

detail::ConditionAwaiter waitFor(RoutineHandle routine) {
    // A routine that has already finished is not running, so the wait ends at its first check.
    return waitUntil([routine] { return !RoutineScheduler::current().isRunning(routine); });
}

}  // namespace engine
