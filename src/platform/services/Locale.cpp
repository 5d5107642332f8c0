/*
 * Turns the locale variables into a list of language codes. preferredLanguages() first finds the
 * messages locale, which decides whether there is a preference at all, then adds the LANGUAGE
 * entries and last the messages locale itself. Each name goes through addLanguage(), which cuts it
 * down with languageOfLocale(), drops repeats and logs names it cannot use. The values come
 * through the injected lookup and are read afresh on each call.
 */
#include "platform/services/Locale.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char toLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Cuts only at '.' or '@', so "C.UTF-8" counts as plain while "C_X" does not.
bool isPlainLocale(std::string_view locale) {
    std::string_view language = locale.substr(0, locale.find_first_of(".@"));
    return language == "C" || language == "POSIX";
}

void addLanguage(std::vector<std::string>& languages, std::string_view locale, std::string_view variable) {
    if (locale.empty()) return;
    std::optional<std::string> language = languageOfLocale(locale);
    if (!language) {
        if (!isPlainLocale(locale))
            log::warning("locale: ignoring '" + std::string(locale) + "' in " + std::string(variable) +
                         ", it names no language");
        return;
    }
    // LANGUAGE="tr:en" with LANG="en_US.UTF-8" gives tr, en: the second en is a repeat and the
    // first keeps its place.
    if (std::find(languages.begin(), languages.end(), *language) == languages.end())
        languages.push_back(*language);
}

void addLanguageList(std::vector<std::string>& languages, std::string_view list) {
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        addLanguage(languages, list.substr(0, colon), "LANGUAGE");
        // Without a colon the whole rest was the last entry. An empty entry, as in "de::fr", is
        // skipped by addLanguage().
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
}

// Set but empty counts as unset.
std::optional<std::string> nonEmpty(const EnvironmentLookup& environment, std::string_view name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

struct Setting {
    std::string_view variable;
    std::string value;
};

std::optional<Setting> messagesLocale(const EnvironmentLookup& environment) {
    for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (std::optional<std::string> value = nonEmpty(environment, name)) return Setting{name, *value};
    return std::nullopt;
}

}  // namespace

std::vector<std::string> EnvLocale::preferredLanguages() const {
    std::optional<Setting> messages = messagesLocale(environment_);
    if (!messages || isPlainLocale(messages->value)) return {};
    std::vector<std::string> languages;
    if (std::optional<std::string> list = nonEmpty(environment_, "LANGUAGE"))
        addLanguageList(languages, *list);
    addLanguage(languages, messages->value, messages->variable);
    return languages;
}

std::optional<std::string> languageOfLocale(std::string_view locale) {
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    // Length alone rejects "C" (1) and "POSIX" (5); "t1" passes here and fails on its digit below.
    if (code.size() < 2 || code.size() > 3) return std::nullopt;
    std::string language;
    for (char c : code) {
        if (!isAsciiLetter(c)) return std::nullopt;
        language += toLowerAscii(c);
    }
    return language;
}

}  // namespace engine
