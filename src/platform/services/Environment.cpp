/*
 * Looks a variable up with getenv, copying the name to terminate it and the value to keep it.
 */
#include "platform/services/Environment.hpp"

#include <cstdlib>

namespace engine {

std::optional<std::string> processEnvironment(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace engine
