#pragma once

#include <coroutine>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Scene;

// A scene builder runs in steps, one step a frame: each `co_yield progress;` (0..1) ends a step.
//   SceneBuild buildGarage(Scene& scene) { ...make the floor...; co_yield 0.5f; ...the cars...; }
class SceneBuild {
  public:
    struct promise_type {
        float progress = 0.0f;

        SceneBuild get_return_object() {
            return SceneBuild(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(float value) noexcept {
            progress = value;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    SceneBuild() = default;
    SceneBuild(SceneBuild&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    SceneBuild& operator=(SceneBuild&& other) noexcept;
    ~SceneBuild();

    // Runs the next step; false once the build has finished.
    bool step();
    float progress() const { return handle_ ? handle_.promise().progress : 1.0f; }
    bool done() const { return !handle_ || handle_.done(); }

  private:
    explicit SceneBuild(Handle handle) : handle_(handle) {}
    Handle handle_;
};

using SceneBuilder = std::function<SceneBuild(Scene&)>;

// A background scene load: progress runs from 0 to 1; done once the new scene has been switched in.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // True when the scene could not be loaded (an unknown name); such an operation is done at once.
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace engine
