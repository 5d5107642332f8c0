#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The game's shipped data, loaded by a path without extension ("languages", "LanguageIcons/TR") from
// one or more resource folders, searched in order. Paths are '/'-separated and relative; anything that
// could reach outside the folders is refused.
class Resources {
  public:
    static constexpr std::array<std::string_view, 5> defaultExtensions = {".xml", ".json", ".txt", ".png",
                                                                          ".wav"};

    explicit Resources(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

    // The first resource folder that exists among: explicitRoot (the --resources folder, when given),
    // <exe dir>/resources, <exe dir>/../share/redline-garage/resources and the source tree's resources.
    static Resources discover(const std::filesystem::path& explicitRoot,
                              const std::filesystem::path& executablePath);

    // The first file named path + extension, trying each root with every extension in turn.
    std::optional<std::filesystem::path> find(
        std::string_view path, std::span<const std::string_view> extensions = defaultExtensions) const;
    std::optional<std::string> loadText(std::string_view path) const;
    std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view path) const;

    const std::vector<std::filesystem::path>& roots() const { return roots_; }

  private:
    std::optional<std::filesystem::path> fileInside(const std::filesystem::path& root,
                                                    const std::string& relative) const;
    void reportMissing(std::string_view path, std::span<const std::string_view> extensions) const;

    std::vector<std::filesystem::path> roots_;
};

// The running program's own file (empty when the system does not say).
std::filesystem::path currentExecutablePath();

// Why a resource path is refused, or nullopt when it is safe: relative, '/'-separated, no empty, "." or
// ".." segments, no backslashes and no NUL.
std::optional<std::string_view> unsafeResourcePath(std::string_view path);

}  // namespace engine
