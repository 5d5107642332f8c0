/*
 * Covers where shared files are cached and how the share backend without a platform behaves. The
 * cache folder is worked out from an injected environment lookup, so these tests need not touch
 * the real variables. NoneShare makes its folder when the path is first asked for, and it reports
 * problems through the log and its return value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/services/Share.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ShareTest : public ::testing::Test {
  protected:
    ShareTest() { log::setEchoToStderr(false); }
    ~ShareTest() override { log::setEchoToStderr(true); }

    testing_support::TempDir temp;
};

// The lambda owns the map, so the lookup stays valid after the argument is gone. std::less<> lets
// find() take the string_view directly, without building a string.
EnvironmentLookup lookupIn(std::map<std::string, std::string, std::less<>> environment) {
    return [environment = std::move(environment)](std::string_view name) -> std::optional<std::string> {
        auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

TEST_F(ShareTest, CacheFolderFollowsXdgThenHome) {
    EXPECT_EQ(defaultCacheFolder(lookupIn({{"XDG_CACHE_HOME", "/x/cache"}, {"HOME", "/home/p"}})),
              fs::path("/x/cache/redline-garage"));
    EXPECT_EQ(defaultCacheFolder(lookupIn({{"XDG_CACHE_HOME", ""}, {"HOME", "/home/p"}})),
              fs::path("/home/p/.cache/redline-garage"));

    log::Capture log;
    // A relative XDG_CACHE_HOME is passed over in favour of HOME, and the log names the rejected
    // value.
    EXPECT_EQ(defaultCacheFolder(lookupIn({{"XDG_CACHE_HOME", "cache"}, {"HOME", "/home/p"}})),
              fs::path("/home/p/.cache/redline-garage"));
    EXPECT_TRUE(log.contains("XDG_CACHE_HOME='cache'"));

    // With neither variable present the result must still be absolute, so it does not depend on
    // the working directory.
    fs::path lastResort = defaultCacheFolder(lookupIn({}));
    EXPECT_EQ(lastResort.filename(), "redline-garage");
    EXPECT_TRUE(lastResort.is_absolute());
    EXPECT_TRUE(log.contains("no XDG_CACHE_HOME or HOME"));
}

TEST_F(ShareTest, TemporaryCachePathIsCreatedOnDemand) {
    fs::path folder = temp / "cache/redline-garage";
    NoneShare share(folder);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(share.temporaryCachePath(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
    // Asking again with the folder already there must give the same path.
    EXPECT_EQ(share.temporaryCachePath(), folder);
}

TEST_F(ShareTest, AnUncreatableCacheFolderIsLogged) {
    // A regular file where a parent folder is needed makes the creation fail.
    std::ofstream(temp / "file") << "in the way";
    NoneShare share(temp / "file/redline-garage");
    log::Capture log;
    // The path comes back even though the folder could not be made, so a caller cannot take it as
    // proof that the folder exists.
    EXPECT_EQ(share.temporaryCachePath(), temp / "file/redline-garage");
    EXPECT_TRUE(log.contains("cannot create the cache folder"));
}

TEST_F(ShareTest, NoneShareLogsTheFileAndSharesNothing) {
    NoneShare share(temp.path());
    fs::path shot = share.temporaryCachePath() / "screen_shot_cache.png";
    std::ofstream(shot) << "png";

    log::Capture log;
    EXPECT_FALSE(share.shareFile(shot));
    EXPECT_TRUE(log.contains(shot.string() + "' stays where it is"));
    // Both calls return false. The log alone tells an existing file that was not shared from a
    // missing one.
    EXPECT_FALSE(share.shareFile(temp / "missing.png"));
    EXPECT_TRUE(log.contains("missing.png' is not a file"));
}

}  // namespace
}  // namespace engine
