#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/memory/SmallObjectPool.hpp"
#include "platform/time/Time.hpp"

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Condition };
    Kind kind = Kind::NextFrame;
    double until = 0.0;            // clock reading at which a timed wait ends
    std::uint64_t sinceFrame = 0;  // frame in which the routine suspended; it resumes in a later one
    std::uint64_t sincePhase = 0;  // scheduler phase in which it suspended
    std::function<bool()> condition;
};

// A timed routine: a coroutine whose first step runs at once, inside the call that creates it, up to
// its first wait. A component adopts it with startRoutine; the frame loop resumes it when its wait ends.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;

        static void* operator new(std::size_t size) { return SmallObjectPool::allocate(size); }
        static void operator delete(void* memory, std::size_t size) {
            SmallObjectPool::release(memory, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    // Hands the coroutine to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Names one started routine; stopping a finished or stopped routine does nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
// Counts the scheduler's resume phases; a wait records the phase it began in.
inline std::uint64_t routinePhase = 1;

inline void recordWait(Routine::Handle handle, RoutineWait::Kind kind, double until) {
    RoutineWait& wait = handle.promise().wait;
    wait.kind = kind;
    wait.until = until;
    wait.sinceFrame = Time::frameCount();
    wait.sincePhase = routinePhase;
}

// Records the wait in the routine's promise; the scheduler resumes it when the wait ends.
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double until = 0.0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { recordWait(handle, kind, until); }
    void await_resume() const noexcept {}
};

struct ConditionAwaiter {
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        recordWait(handle, RoutineWait::Kind::Condition, 0.0);
        handle.promise().wait.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits, used as `co_await engine::nextFrame();` inside a Routine.
inline detail::WaitAwaiter nextFrame() {
    return {RoutineWait::Kind::NextFrame};
}
// Resumes after the frame has been drawn.
inline detail::WaitAwaiter endOfFrame() {
    return {RoutineWait::Kind::EndOfFrame};
}
// Scaled seconds: frozen while the time scale is 0.
inline detail::WaitAwaiter waitForSeconds(float seconds) {
    return {RoutineWait::Kind::ScaledSeconds, Time::time() + seconds};
}
// Real seconds, whatever the time scale.
inline detail::WaitAwaiter waitForSecondsRealtime(float seconds) {
    return {RoutineWait::Kind::RealSeconds, Time::realtimeSinceStartup() + seconds};
}
// Checked once a frame from the next frame on.
detail::ConditionAwaiter waitUntil(std::function<bool()> condition);
detail::ConditionAwaiter waitWhile(std::function<bool()> condition);
// Until another started routine has finished or been stopped.
detail::ConditionAwaiter waitFor(RoutineHandle routine);

}  // namespace engine
