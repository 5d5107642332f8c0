// Text lookups by key in the active language with a case transform, against a plain hash map holding the
// same finished texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace {

using game::LanguageDataManager;
using game::LanguageManager;
using game::TextTransform;

// Both benchmarks walk the same list of keys and make a string with the upper-case Turkish text
// for each. One finds texts that were transformed before timing; the other asks the language
// manager, transform included, on every lookup.
constexpr int kLookups = 10000;

// The shipped keys, repeated until there are as many as the lookups.
std::vector<std::string> lookedUpKeys() {
    engine::log::setEchoToStderr(false);
    std::vector<std::string> keys = LanguageDataManager::instance().KeysToArray();
    std::vector<std::string> order;
    // The modulo wraps round the shipped keys: with 300 of them, entry 300 is key 0 again. There
    // must be at least one key, as a remainder by zero is undefined.
    for (int i = 0; i < kLookups; ++i)
        order.push_back(keys[i % keys.size()]);
    return order;
}

void plainMapLookups(benchmark::State& state) {
    const std::vector<std::string> keys = lookedUpKeys();
    std::unordered_map<std::string, std::string> texts;
    // A repeated key only assigns its text again, so the map holds one entry per distinct key.
    for (const std::string& key : keys)
        texts[key] =
            LanguageDataManager::instance().GetLangTranslateValue("TR", key, TextTransform::UpperCase);
    for (auto _ : state)
        for (const std::string& key : keys) {
            // The find cannot miss, since the map was filled from these same keys.
            std::string text = texts.find(key)->second;
            benchmark::DoNotOptimize(text);
        }
    state.SetItemsProcessed(state.iterations() * kLookups);
}

void upperCaseLookups(benchmark::State& state) {
    const std::vector<std::string> keys = lookedUpKeys();
    engine::installSettings(engine::SettingsStore::openInMemory());
    engine::Engine engine;
    LanguageManager& manager = *LanguageManager::instance();
    // Must match the language the plain map is filled from, or the two loops would copy different
    // texts.
    manager.setDefaultLanguage("TR");
    for (auto _ : state)
        for (const std::string& key : keys) {
            std::string text = manager.GetKeyValue(key, TextTransform::UpperCase);
            benchmark::DoNotOptimize(text);
        }
    // An iteration is a full pass over the list, so 3 iterations count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * kLookups);
}

}  // namespace

BENCHMARK(plainMapLookups)->Name("unordered_map_lookups/10000");
BENCHMARK(upperCaseLookups)->Name("GetKeyValue_UpperCase/10000");
