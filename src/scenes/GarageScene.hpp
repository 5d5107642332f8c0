#pragma once

#include "platform/scene/SceneBuild.hpp"

namespace scenes {

// The garage: the showroom with every car on offer on its stand under the lights, and the menu over
// it (main menu, showroom, modification, level selection and settings).
engine::SceneBuild buildGarageScene(engine::Scene& scene);

}  // namespace scenes
