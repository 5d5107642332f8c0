// The game run as a player starts it: the system's language is taken on the first run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace {

// Runs the game headless with one LANG and no other locale variable; returns the stored "Language".
std::optional<std::string> languageAfterARun(const std::string& lang, const testing_support::TempDir& data) {
    const std::string command = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG='" + lang + "' '" +
                                std::string(REDLINE_BINARY) + "' --headless --frames 30 --data-dir '" +
                                data.path().string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    auto store = engine::SettingsStore::openInFolder(data.path());
    if (!store->hasKey("Language")) return std::nullopt;
    return store->getString("Language");
}

TEST(LanguageStartup, ATurkishSystemGetsTurkishOnTheFirstRun) {
    testing_support::TempDir data;
    EXPECT_EQ(languageAfterARun("tr_TR.UTF-8", data), "TR");
    EXPECT_EQ(languageAfterARun("en_GB.UTF-8", data), "TR") << "a later run keeps the choice";
}

TEST(LanguageStartup, ASystemLanguageTheGameLacksStoresNothing) {
    testing_support::TempDir data;
    EXPECT_EQ(languageAfterARun("xx_YY.UTF-8", data), std::nullopt);
}

}  // namespace
