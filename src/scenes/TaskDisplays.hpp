#pragma once

#include "platform/scene/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace scenes {

// What the tasks show on the driving HUD: the running drift chain in the middle of the view, hidden
// until a chain starts, and the circular time gauge right of the speed display (a full countdown fills
// half the ring).
struct TaskDisplays {
    engine::Text& driftScoreText;
    engine::Image& timeImage;
};
TaskDisplays buildTaskDisplays(engine::Transform& hud);

}  // namespace scenes
