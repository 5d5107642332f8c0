/*
 * Works out where files to share are kept, and answers for the share sheet where there is none.
 * defaultCacheFolder() only computes a path; temporaryCachePath() creates the folder when it is
 * asked for. The filesystem calls take an error_code, so a failure ends in a log line or a
 * fallback instead of an exception.
 */
#include "platform/services/Share.hpp"

#include <system_error>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

constexpr const char* kFolderName = "redline-garage";

// Only an absolute, non-empty value counts; the XDG rules say to ignore relative ones.
std::optional<std::filesystem::path> absoluteVariable(const EnvironmentLookup& environment,
                                                      std::string_view name) {
    std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path path(*value);
    if (path.is_absolute()) return path;
    log::warning("share: ignoring " + std::string(name) + "='" + *value + "', it is not an absolute path");
    return std::nullopt;
}

}  // namespace

std::filesystem::path Share::temporaryCachePath() const {
    std::error_code error;
    // Repeated on each call, so a folder deleted during the run comes back; an existing folder is
    // no error.
    std::filesystem::create_directories(cacheFolder_, error);
    if (error)
        log::warning("share: cannot create the cache folder '" + cacheFolder_.string() +
                     "': " + error.message());
    return cacheFolder_;
}

bool NoneShare::shareFile(const std::filesystem::path& file) {
    std::error_code error;
    // A symbolic link to a file passes, since the check follows links; a folder or a missing path
    // does not.
    if (!std::filesystem::is_regular_file(file, error)) {
        log::warning("share: nothing to share, '" + file.string() + "' is not a file");
        return false;
    }
    log::info("share: no share backend; '" + file.string() + "' stays where it is");
    return false;
}

std::filesystem::path defaultCacheFolder(const EnvironmentLookup& environment) {
    // With XDG_CACHE_HOME=cache and HOME=/home/me the relative value is logged and skipped, giving
    // /home/me/.cache/redline-garage.
    if (auto cache = absoluteVariable(environment, "XDG_CACHE_HOME")) return *cache / kFolderName;
    if (auto home = absoluteVariable(environment, "HOME")) return *home / ".cache" / kFolderName;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    log::warning("share: no XDG_CACHE_HOME or HOME; using '" + (temp / kFolderName).string() +
                 "' for the cache");
    return temp / kFolderName;
}

}  // namespace engine
