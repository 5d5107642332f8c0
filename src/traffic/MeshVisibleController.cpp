/*
 * Stores the new visibility before telling the listeners, in list order.
 */
#include "traffic/MeshVisibleController.hpp"

namespace game {

void MeshVisibleController::eventsRun(bool now) {
    visible = now;
    for (const OnVisibleChange& event : events)
        event(now);
}

}  // namespace game
