/*
 * Keeps one slot per service and hands out references to what is in it. An accessor goes through
 * inUse(), which fills an empty slot with the fallback on first use and returns the same object
 * from then on; an install function replaces the slot's content. The slots are shared by the whole
 * program and take no lock. A reference stays good until the next install of that service or
 * resetServices().
 */
#include "platform/services/Services.hpp"

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Notifications.hpp"
#include "platform/services/Share.hpp"
#include "platform/store/SettingsStore.hpp"

namespace engine {
namespace {

struct Backends {
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Adverts> adverts;
    std::unique_ptr<Notifications> notifications;
    std::unique_ptr<Share> share;
    std::unique_ptr<Locale> locale;
};

// A function-local static is built on the first call, so a service can be asked for during static
// initialisation too.
Backends& backends() {
    static Backends instance;
    return instance;
}

// makeFallback runs only while the slot is empty, so the settings message is logged once per
// fallback made and not on each access.
template <class Service, class MakeFallback>
Service& inUse(std::unique_ptr<Service>& slot, MakeFallback makeFallback) {
    if (!slot) slot = makeFallback();
    return *slot;
}

}  // namespace

SettingsStore& settings() {
    return inUse(backends().settings, [] {
        log::info("settings: no store installed; keeping settings in memory for this run");
        return SettingsStore::openInMemory();
    });
}

Resources& resources() {
    return inUse(backends().resources, [] {
        return std::make_unique<Resources>(Resources::discover({}, currentExecutablePath()));
    });
}

Adverts& adverts() {
    return inUse(backends().adverts, [] { return std::make_unique<NoneAdverts>(); });
}

Notifications& notifications() {
    return inUse(backends().notifications, [] { return std::make_unique<NoneNotifications>(); });
}

Share& share() {
    return inUse(backends().share, [] { return std::make_unique<NoneShare>(defaultCacheFolder()); });
}

Locale& locale() {
    return inUse(backends().locale, [] { return std::make_unique<EnvLocale>(); });
}

void installSettings(std::unique_ptr<SettingsStore> store) {
    backends().settings = std::move(store);
}
void installResources(std::unique_ptr<Resources> resources) {
    backends().resources = std::move(resources);
}
void installAdverts(std::unique_ptr<Adverts> adverts) {
    backends().adverts = std::move(adverts);
}
void installNotifications(std::unique_ptr<Notifications> notifications) {
    backends().notifications = std::move(notifications);
}
void installShare(std::unique_ptr<Share> share) {
    backends().share = std::move(share);
}
void installLocale(std::unique_ptr<Locale> locale) {
    backends().locale = std::move(locale);
}

void resetServices() {
    // Move-assigning an empty set destroys the old backends one by one, in the order of the
    // fields.
    backends() = Backends{};
}

}  // namespace engine
