#pragma once

#include <string_view>

namespace engine {

// The push-notification service, started once with the game's application id.
class Notifications {
  public:
    virtual ~Notifications() = default;

    // Starts the service. A later call is ignored; an id that is not a GUID is refused with a log line
    // and leaves the service unstarted.
    void start(std::string_view applicationId);
    bool started() const { return started_; }

  protected:
    // Called once, with an id already checked to be a GUID.
    virtual void begin(std::string_view applicationId) = 0;

  private:
    bool started_ = false;
};

// Nothing to notify with: only notes the start in the log.
class NoneNotifications final : public Notifications {
  protected:
    void begin(std::string_view applicationId) override;
};

// 36 characters, hex digits in groups of 8-4-4-4-12 joined by hyphens.
bool isGuid(std::string_view text);
// The application id this build was made with.
std::string_view buildApplicationId();

}  // namespace engine
