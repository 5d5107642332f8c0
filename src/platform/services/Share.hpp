#pragma once

#include <filesystem>
#include <utility>

#include "platform/services/Environment.hpp"

namespace engine {

// Hands one file (the screenshot) to the system's share sheet. Files to share are written to the
// cache folder first.
class Share {
  public:
    explicit Share(std::filesystem::path cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}
    virtual ~Share() = default;

    // The cache folder, created when it is missing (a failure is logged; the path is returned anyway).
    std::filesystem::path temporaryCachePath() const;
    // True when the file was handed over.
    virtual bool shareFile(const std::filesystem::path& file) = 0;

  private:
    std::filesystem::path cacheFolder_;
};

// No share sheet: logs what would have been shared and reports that nothing was.
class NoneShare final : public Share {
  public:
    using Share::Share;
    bool shareFile(const std::filesystem::path& file) override;
};

// $XDG_CACHE_HOME/redline-garage, else ~/.cache/redline-garage, else a folder in the system's temp folder.
std::filesystem::path defaultCacheFolder(const EnvironmentLookup& environment = processEnvironment);

}  // namespace engine
