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

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle handle) {
    wait.sinceFrame = Time::frameCount();
    wait.sincePhase = RoutineScheduler::current().phase();
    handle.promise().wait = std::move(wait);
}
}  // namespace detail

using Kind = RoutineWait::Kind;

namespace {
detail::WaitAwaiter wait(Kind kind, double until, std::function<bool()> condition) {
    RoutineWait w;
    w.kind = kind;
    w.until = until;
    w.condition = std::move(condition);
    return {std::move(w)};
}
}  // namespace

detail::WaitAwaiter nextFrame() {
    return wait(Kind::NextFrame, 0.0, {});
}
detail::WaitAwaiter endOfFrame() {
    return wait(Kind::EndOfFrame, 0.0, {});
}

detail::WaitAwaiter waitForSeconds(float seconds) {
    return wait(Kind::ScaledSeconds, Time::time() + seconds, {});
}

detail::WaitAwaiter waitForSecondsRealtime(float seconds) {
    return wait(Kind::RealSeconds, Time::realtimeSinceStartup() + seconds, {});
}

detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return wait(Kind::Condition, 0.0, std::move(condition));
}

detail::WaitAwaiter waitWhile(std::function<bool()> condition) {
    return waitUntil([condition = std::move(condition)] { return !condition(); });
}

detail::WaitAwaiter waitFor(RoutineHandle routine) {
    return waitUntil([routine] { return !RoutineScheduler::current().isRunning(routine); });
}

}  // namespace engine
