/*
 * Guards the start of the notification service: the base class checks the state and the id, then
 * hands over to the backend's begin().
 */
#include "platform/services/Notifications.hpp"

#include <cctype>
#include <string>

#include "platform/log/Log.hpp"

namespace engine {

void Notifications::start(std::string_view applicationId) {
    if (started_) {
        log::info("notifications: already started; ignoring a second start");
        return;
    }
    if (!isGuid(applicationId)) {
        log::error("notifications: application id '" + std::string(applicationId) +
                   "' is not a 36-character GUID (set REDLINE_APP_ID in the build); not started");
        return;
    }
    // Set before begin(), so a start() made from inside the backend is ignored. A refused id does
    // not get here, so a valid one may still follow.
    started_ = true;
    begin(applicationId);
}

void NoneNotifications::begin(std::string_view applicationId) {
    log::info("notifications: started without a notification backend, application id " +
              std::string(applicationId));
}

bool isGuid(std::string_view text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit is undefined for most negative values, which a plain char may
        // hold for non-ASCII bytes.
        bool ok = hyphenPlace ? text[i] == '-' : std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        if (!ok) return false;
    }
    return true;
}

std::string_view buildApplicationId() {
    return REDLINE_APP_ID;
}

}  // namespace engine
