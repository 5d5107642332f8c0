#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// A small scene that shows the engine at work until the garage exists: a marker drives a circle on a
// ground plate, a routine reports each lap, and the run ends by itself after a few seconds.
engine::SceneBuild buildDemoScene(engine::Scene& scene);

}  // namespace scenes
