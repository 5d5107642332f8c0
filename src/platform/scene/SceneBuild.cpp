/*
 * Owns a scene-building coroutine's frame and resumes it one step at a time.
 */
#include "platform/scene/SceneBuild.hpp"

#include <string>

#include "platform/log/Log.hpp"

namespace engine {

// Returning from here takes the coroutine to its final suspend, so step() reports false as after a
// normal finish.
void SceneBuild::promise_type::unhandled_exception() {
    log::currentException("building a scene failed");
}

SceneBuild& SceneBuild::operator=(SceneBuild&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

SceneBuild::~SceneBuild() {
    if (handle_) handle_.destroy();
}

bool SceneBuild::step() {
    if (done()) return false;
    handle_.resume();
    return !handle_.done();
}

}  // namespace engine
