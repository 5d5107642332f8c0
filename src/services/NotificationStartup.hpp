#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace game {

// Starts the push-notification service with the build's application id when the game starts, and
// stays for the whole game. A copy that comes with a reloaded scene removes itself.
class NotificationStartup : public engine::Component {
  public:
    static inline engine::Ref<NotificationStartup> instance;

    void start() override;
    void onDestroy() override;
};

}  // namespace game
