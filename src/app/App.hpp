#pragma once

#include <filesystem>

#include "app/CommandLine.hpp"

namespace app {

// Sets up the services and the engine, opens the first scene and runs the frame loop. Returns the exit
// status: 0 for a normal end, 2 for a request it cannot serve (such as an unknown scene).
int run(const Options& options, const std::filesystem::path& executable);

}  // namespace app
