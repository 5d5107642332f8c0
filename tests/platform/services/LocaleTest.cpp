/*
 * Tests how the preferred languages are worked out from the locale variables. lookupIn puts a map
 * in place of the real environment, so the results do not depend on the machine. The table runs
 * whole environments through EnvLocale, and the last test checks the step that cuts one locale
 * name down to its language.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/services/Locale.hpp"

namespace engine {
namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

EnvironmentLookup lookupIn(Environment environment) {
    // The map is moved into the lambda, so the lookup owns its data and stays valid after this
    // function returns. An unset name gives nullopt, which differs from a variable set to nothing.
    return [environment = std::move(environment)](std::string_view name) -> std::optional<std::string> {
        // The std::less<> in the map type lets find take the string_view without first building a
        // string.
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

using Languages = std::vector<std::string>;

TEST(EnvLocale, ReadsTheLocaleVariablesInGettextOrder) {
    struct Case {
        Environment environment;
        Languages expected;
    };
    // An empty LC_ALL is passed over and LC_MESSAGES is used, but LC_ALL set to C ends the search
    // and LANG is not consulted. LANGUAGE entries come ahead of the locale's own language, and
    // repeats are dropped: pt_BR:pt:en with tr_TR gives pt, en, tr. Empty entries between colons
    // are skipped.
    const Case cases[] = {
        {{{"LANG", "tr_TR.UTF-8"}}, {"tr"}},
        {{{"LANG", "pt_BR@euro"}}, {"pt"}},
        {{{"LANG", "tr"}}, {"tr"}},
        {{{"LANG", "TR_tr.utf8"}}, {"tr"}},
        {{{"LANG", "fil_PH.UTF-8"}}, {"fil"}},
        {{}, {}},
        {{{"LANG", ""}}, {}},
        {{{"LANG", "C"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "tr_TR.UTF-8"}}, {"de"}},
        {{{"LC_MESSAGES", "fr_FR"}, {"LANG", "tr_TR.UTF-8"}}, {"fr"}},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR"}}, {"fr"}},
        {{{"LC_ALL", "C"}, {"LANG", "tr_TR.UTF-8"}}, {}},
        {{{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "tr_TR.UTF-8"}}, {"pt", "en", "tr"}},
        {{{"LANGUAGE", ":de::en_GB:"}, {"LANG", "en_US.UTF-8"}}, {"de", "en"}},
        // gettext ignores LANGUAGE when the locale is C, also when no locale variable is set.
        {{{"LANGUAGE", "tr"}, {"LANG", "C"}}, {}},
        {{{"LANGUAGE", "tr"}}, {}},
    };
    for (const Case& c : cases) {
        // Spells out the environment, so a failing row of the table can be recognised.
        std::string shown;
        for (const auto& [name, value] : c.environment)
            shown += name + "=" + value + " ";
        EXPECT_EQ(EnvLocale(lookupIn(c.environment)).preferredLanguages(), c.expected) << shown;
    }
}

TEST(EnvLocale, SkipsAndLogsWhatNamesNoLanguage) {
    log::setEchoToStderr(false);
    log::Capture log;
    // Only es is usable here. LANG names no language either, but it is not C, so LANGUAGE still
    // counts.
    EnvLocale locale(lookupIn({{"LANGUAGE", "x1:../etc:es"}, {"LANG", "12_AB"}}));
    EXPECT_EQ(locale.preferredLanguages(), Languages{"es"});
    EXPECT_TRUE(log.contains("'x1' in LANGUAGE"));
    EXPECT_TRUE(log.contains("'../etc' in LANGUAGE"));
    EXPECT_TRUE(log.contains("'12_AB' in LANG"));
    log::setEchoToStderr(true);
}

TEST(Locale, LanguageOfALocaleName) {
    struct Case {
        std::string_view locale;
        std::optional<std::string> language;
    };
    // The name is cut at the first underscore, dot or at sign and put in lower case, so
    // ES.ISO-8859-1 gives es. One letter is too short, engl is too long, and é is not a plain
    // ASCII letter.
    for (const Case& c :
         {Case{"tr_TR.UTF-8", "tr"}, Case{"en", "en"}, Case{"sr@latin", "sr"}, Case{"ES.ISO-8859-1", "es"},
          Case{"C", std::nullopt}, Case{"POSIX", std::nullopt}, Case{"", std::nullopt},
          Case{"e", std::nullopt}, Case{"engl_US", std::nullopt}, Case{"é_FR", std::nullopt}})
        EXPECT_EQ(languageOfLocale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace engine
