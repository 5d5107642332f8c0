#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads one environment variable; nullopt when it is not set. Backends take one of these so tests can
// hand them a made-up environment.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The environment of this process.
std::optional<std::string> processEnvironment(std::string_view name);

}  // namespace engine
