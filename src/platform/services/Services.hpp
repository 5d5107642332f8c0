#pragma once

// The outside services the game reaches through the engine layer. The app installs the real or headless
// backends at start; anything not installed falls back to its `none` backend (settings: an in-memory store),
// so game code can always call them.
namespace engine {

class SettingsStore;
class Resources;
class Adverts;
class Notifications;
class Share;
class Locale;

SettingsStore& settings();
Resources& resources();
Adverts& adverts();
Notifications& notifications();
Share& share();
Locale& locale();

}  // namespace engine
