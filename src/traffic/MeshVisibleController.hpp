#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.hpp"

namespace game {

// Tells its listeners when the mesh on its object comes into some camera's view and when it has left
// every camera's view.
class MeshVisibleController : public engine::Component {
  public:
    using OnVisibleChange = std::function<void(bool visible)>;

    std::vector<OnVisibleChange> events;
    bool visible = false;

    void addEvent(OnVisibleChange event) { events.push_back(std::move(event)); }
    void onBecameVisible() override { eventsRun(true); }
    void onBecameInvisible() override { eventsRun(false); }

  private:
    void eventsRun(bool now);
};

}  // namespace game
