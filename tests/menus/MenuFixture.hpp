/*
 * Gives each menu test its own store, resources and adverts in place of the global ones, and
 * clears them again afterwards.
 */
#pragma once

#include <memory>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/ScriptedAdverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/EngineFixture.hpp"

namespace testing_support {

// A fresh engine with the shipped languages in English, an empty in-memory store and scripted adverts.
class MenuFixture : public EngineFixture {
  protected:
    MenuFixture() {
        engine::installSettings(engine::SettingsStore::openInMemory());
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
        auto scripted = std::make_unique<engine::ScriptedAdverts>();
        // Taken before the move hands ownership to the services; the pointer is good until the
        // adverts are replaced or reset.
        adverts = scripted.get();
        engine::installAdverts(std::move(scripted));
        // Has to be stored before LoadLastSavedData, which takes the language from the store.
        engine::settings().setString("Language", "EN");
        game::LanguageDataManager::instance().LoadLastSavedData();
    }
    ~MenuFixture() override { engine::resetServices(); }

    engine::ScriptedAdverts* adverts;
};

}  // namespace testing_support
