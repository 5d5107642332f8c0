/*
 * Registers itself first and starts the service only if that succeeds, so a second copy does not
 * start it again.
 */
#include "services/NotificationStartup.hpp"

#include "platform/scene/Singleton.hpp"
#include "platform/services/Notifications.hpp"
#include "platform/services/Services.hpp"

namespace game {

void NotificationStartup::start() {
    if (engine::registerSingleton(instance, *this, true))
        engine::notifications().start(engine::buildApplicationId());
}

void NotificationStartup::onDestroy() {
    if (instance.get() == this) instance.reset();
}

}  // namespace game
