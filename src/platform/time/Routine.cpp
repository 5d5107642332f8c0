#include "platform/time/Routine.hpp"

#include <exception>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("a timed routine ended with an exception: ") + e.what());
    } catch (...) {
        log::error("a timed routine ended with an unknown exception");
    }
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
    return waitUntil([routine] { return !RoutineScheduler::current().isRunning(routine); });
}

}  // namespace engine
