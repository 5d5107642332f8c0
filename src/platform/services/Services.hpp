#pragma once

#include <memory>

// The outside services the game reaches through the engine layer. The app installs the real or headless
// backends at start; anything not installed falls back to its `none` backend (settings: an in-memory store),
// so game code can always call them. Main thread only. Installing replaces (and destroys) the backend in
// use, so install at start-up, before game code holds on to a service; installing nullptr brings back the
// fallback.
namespace engine {

class SettingsStore;
class Resources;
class Adverts;
class Notifications;
class Share;
class Locale;

SettingsStore& settings();
// Falls back to the first resources folder found next to this program or in the source tree.
Resources& resources();
Adverts& adverts();
Notifications& notifications();
Share& share();
Locale& locale();

void installSettings(std::unique_ptr<SettingsStore> store);
void installResources(std::unique_ptr<Resources> resources);
void installAdverts(std::unique_ptr<Adverts> adverts);
void installNotifications(std::unique_ptr<Notifications> notifications);
void installShare(std::unique_ptr<Share> share);
void installLocale(std::unique_ptr<Locale> locale);

// Drops every backend, so each service starts afresh from its fallback (tests).
void resetServices();

}  // namespace engine
