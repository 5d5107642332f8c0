#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Environment.hpp"

namespace engine {

// The languages the player's system prefers.
class Locale {
  public:
    virtual ~Locale() = default;
    // Lower-case ISO 639 language codes, best first, without repeats; empty when nothing is known.
    virtual std::vector<std::string> preferredLanguages() const = 0;
};

// Reads the locale variables the way gettext does: the messages locale is the first set one of LC_ALL,
// LC_MESSAGES and LANG; LANGUAGE, a colon list, comes in front of it unless that locale is "C" or
// "POSIX" (or none is set), in which case there is no preference at all.
class EnvLocale final : public Locale {
  public:
    explicit EnvLocale(EnvironmentLookup environment = processEnvironment)
        : environment_(std::move(environment)) {}
    std::vector<std::string> preferredLanguages() const override;

  private:
    EnvironmentLookup environment_;
};

// The language of a locale name: "tr_TR.UTF-8", "tr" and "TR" give "tr", "pt_BR@euro" gives "pt".
// "C", "POSIX", empty names and anything that is not two or three letters give nullopt.
std::optional<std::string> languageOfLocale(std::string_view locale);

}  // namespace engine
