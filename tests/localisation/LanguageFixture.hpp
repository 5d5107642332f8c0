#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localisation/LanguageDataManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/TempDir.hpp"

namespace testing_support {

// Three languages, the keys before the languages, TR first.
inline constexpr std::string_view kSmallCollection = R"(<?xml version="1.0" encoding="UTF-8"?>
<LanguageCollection>
  <Keys><HELLO/><ONLY_TR/><CITY/><DISTANCE/></Keys>
  <Languages>
    <TR><name>Türkçe</name><translates>
      <HELLO>merhaba</HELLO><ONLY_TR>yalnız</ONLY_TR><CITY>istanbul</CITY><DISTANCE>{0} m</DISTANCE>
    </translates></TR>
    <EN><name>English</name><translates>
      <HELLO>hello</HELLO><CITY>london</CITY><DISTANCE>{0} m</DISTANCE>
    </translates></EN>
    <DE><name>Deutsch</name><translates><HELLO>hallo</HELLO></translates></DE>
  </Languages>
  <DefaultLang>EN</DefaultLang>
</LanguageCollection>
)";

// Always answers the same preferred languages.
class FixedLocale final : public engine::Locale {
  public:
    explicit FixedLocale(std::vector<std::string> languages) : languages_(std::move(languages)) {}
    std::vector<std::string> preferredLanguages() const override { return languages_; }

  private:
    std::vector<std::string> languages_;
};

// A resources folder of its own holding "languages", a settings store in a temp folder and a system
// language. The shipped collection comes back afterwards, for the tests that come next.
class LanguageFiles {
  public:
    LanguageFiles() {
        engine::installResources(std::make_unique<engine::Resources>(std::vector{dir.path()}));
        useSettingsFile();
        setSystemLanguages({});
    }
    ~LanguageFiles() {
        engine::resetServices();
        engine::log::Capture quiet;
        game::LanguageDataManager::instance().LoadLastSavedData();
    }

    // Writes the resource and makes the store read it again.
    void useCollection(std::string_view xml) {
        std::ofstream(dir / "languages.xml", std::ios::binary) << xml;
        reload();
    }
    void reload() { game::LanguageDataManager::instance().LoadLastSavedData(); }
    void setSystemLanguages(std::vector<std::string> languages) {
        engine::installLocale(std::make_unique<FixedLocale>(std::move(languages)));
    }
    // A fresh store on the same file, as a later run of the game sees it.
    void useSettingsFile() { engine::installSettings(engine::SettingsStore::openInFolder(dir / "data")); }

    TempDir dir;
};

}  // namespace testing_support
