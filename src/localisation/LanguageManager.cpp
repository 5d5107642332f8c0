/*
 * Decides which language code is active and passes it to the data store with each text lookup. The
 * code is read once from the settings and kept in memory; with none stored, the collection's
 * default applies. A change of language writes the setting first and then refreshes the labels
 * collected at the last scene load. When the manager wakes with nothing stored, it matches the
 * system's preferred languages against the collection. An engine must be running before the
 * manager can be made.
 */
#include "localisation/LanguageManager.hpp"

#include "localisation/LanguageDataManager.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

LanguageDataManager& data() {
    return LanguageDataManager::instance();
}

// The texts stay empty until the player picks a language; this line says why.
void reportUnknownStoredCode(const std::string& code) {
    std::string codes;
    for (const std::string& known : data().GetLangCodes())
        codes += (codes.empty() ? "" : ", ") + known;
    engine::log::warning("languages: the stored language '" + engine::log::printable(code) +
                         "' is not in the collection (it has " + (codes.empty() ? "none" : codes) +
                         "); every text is empty until a language is chosen");
}

}  // namespace

engine::Ref<LanguageManager> LanguageManager::_instance;

LanguageManager* LanguageManager::instance() {
    if (!engine::Engine::running()) return nullptr;
    if (!_instance) {
        // Straight into the surviving scene: it is always live, so the manager wakes (and registers)
        // inside this call even while a scene is being built.
        engine::GameObject& object =
            engine::GameObject::create("LanguageManager", engine::Engine::current().persistentScene());
        object.addComponent<LanguageManager>();
    }
    return _instance.get();
}

// A stored code is returned even when the collection lacks it. There is no fallback to the default
// then: lookups give "" and GetActiveLanguage gives null.
std::string LanguageManager::DefaultLanguage() {
    const std::optional<std::string>& stored = storedCode();
    return stored ? *stored : data().DefaultLang();
}

void LanguageManager::setDefaultLanguage(std::string_view code) {
    if (!data().GetLanguage(code)) {
        engine::log::warning("languages: '" + std::string(code) +
                             "' is not a language of the collection; the " + "language stays '" +
                             DefaultLanguage() + "'");
        return;
    }
    // Stored before the refresh, because each label asks GetKeyValue, which takes the code from
    // storedCode_.
    store(std::string(code));
    UpdateGUIAll();
}

std::string LanguageManager::GetKeyValue(std::string_view key, TextTransform textTransform) {
    const std::optional<std::string>& stored = storedCode();
    if (stored) return data().GetLangTranslateValue(*stored, key, textTransform);
    return data().GetLangTranslateValue(key, textTransform);
}

std::string LanguageManager::GetKeyValueWithFormat(std::string_view key, TextTransform textTransform,
                                                   std::span<const FormatValue> param) {
    return formatComposite(GetKeyValue(key, textTransform), param,
                           "key '" + std::string(key) + "' in language '" + DefaultLanguage() + "'");
}

std::string LanguageManager::GetKeyValueWithFormat(std::string_view key, TextTransform textTransform,
                                                   std::initializer_list<FormatValue> param) {
    // The list's array lives until the end of the caller's full expression, so the span holds for
    // the whole call.
    return GetKeyValueWithFormat(key, textTransform,
                                 std::span<const FormatValue>(param.begin(), param.size()));
}

// The first call loads the icon of every language. The list is not rebuilt when the collection is
// loaded again, so references and pointers into it stay good as long as the manager lives.
const std::vector<LanguageManager::LanguageModel>& LanguageManager::GetLanguages() {
    if (!_Languages) {
        _Languages.emplace();
        for (const std::string& code : data().GetLangCodes())
            _Languages->emplace_back(GetLangIcon(code), code, data().GetLangName(code).value_or(code));
    }
    return *_Languages;
}

const LanguageManager::LanguageModel* LanguageManager::GetActiveLanguage() {
    const std::string code = DefaultLanguage();
    for (const LanguageModel& language : GetLanguages())
        if (language.code() == code) return &language;
    return nullptr;
}

engine::SpriteHandle LanguageManager::GetLangIcon(std::string_view langCode) {
    return data().GetLanguageTexture(langCode);
}

std::optional<std::string> LanguageManager::GetSystemLanguage() const {
    std::vector<std::string> preferred = engine::locale().preferredLanguages();
    if (preferred.empty()) return std::nullopt;
    return preferred.front();
}

// Reaches only the labels found at the last scene load; one added since then waits for the next
// load. Empty references are skipped.
void LanguageManager::UpdateGUIAll() {
    for (const engine::Ref<LanguageTextUIHelper>& text : texts)
        if (text) text->UpdateLanguage();
}

void LanguageManager::awake() {
    // A second manager removes its own object and leaves the registered one in place.
    if (_instance && _instance.get() != this) {
        engine::GameObject::destroy(gameObject());
        return;
    }
    _instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
    // Any stored value prevents the automatic choice, even a code the collection does not have.
    if (!engine::settings().hasKey(kLanguageKey)) chooseSystemLanguage();
}

void LanguageManager::onSceneLoaded(const std::string&) {
    if (_instance.get() != this) return;
    // Rebuilt from nothing, so labels of earlier scenes do not pile up and none is listed twice.
    texts.clear();
    for (LanguageTextUIHelper* text : engine::GameObject::findObjectsOfType<LanguageTextUIHelper>(true))
        texts.emplace_back(text);
    UpdateGUIAll();
}

// The system may prefer several languages; the first one the collection has wins.
void LanguageManager::chooseSystemLanguage() {
    for (const std::string& preferred : engine::locale().preferredLanguages()) {
        // Both sides are upper-cased, so "en" matches "EN", but the whole code must agree: "en-us"
        // does not. With the preferences de, fr and a collection of EN, FR, the first finds
        // nothing and the second gives FR.
        const std::string wanted = upperInvariant(preferred);
        for (const LanguageModel& language : GetLanguages()) {
            if (upperInvariant(language.code()) != wanted) continue;
            engine::log::info("languages: first run, the system's language '" + preferred + "' gives '" +
                              language.code() + "'");
            // Stores the collection's spelling, not the system's, because later lookups compare
            // codes exactly.
            store(language.code());
            return;
        }
    }
    // Nothing is stored in this case, so the next start tries the system's languages again.
    engine::log::info("languages: first run, no language of the system is in the collection; showing '" +
                      data().DefaultLang() + "'");
}

// Updates the setting and its copy in memory together. Marking the copy as read keeps storedCode
// from fetching the setting again.
void LanguageManager::store(const std::string& code) {
    engine::settings().setString(kLanguageKey, code);
    storedCode_ = code;
    storeRead_ = true;
}

const std::optional<std::string>& LanguageManager::storedCode() {
    if (!storeRead_) {
        engine::SettingsStore& settings = engine::settings();
        if (settings.hasKey(kLanguageKey)) storedCode_ = settings.getString(kLanguageKey);
        // Finding no key counts as read too, so the settings are asked once and an unknown code is
        // reported once.
        storeRead_ = true;
        if (storedCode_ && !data().GetLanguage(*storedCode_)) reportUnknownStoredCode(*storedCode_);
    }
    return storedCode_;
}

// The returned pointer is not needed: the choice is made in awake, which runs inside this call.
void startLanguages() {
    LanguageManager::instance();
}

}  // namespace game
