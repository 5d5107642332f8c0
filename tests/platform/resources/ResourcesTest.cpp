/*
 * Checks how resource files are found and read, using real files in a temporary folder. The first
 * group looks paths up in given root folders: the order of extensions and roots, unchanged bytes,
 * refused paths and links, and what is logged on a miss. The second group checks how the root
 * folder itself is chosen at start-up. Tests write their files first, then look them up and
 * compare the contents, the path or the captured log.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "support/TempDir.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
  protected:
    // Several tests provoke log messages on purpose; the echo is a global setting, so the
    // destructor turns it back on.
    ResourcesTest() { log::setEchoToStderr(false); }
    ~ResourcesTest() override { log::setEchoToStderr(true); }

    static void write(const fs::path& file, const std::string& contents) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps line ends and zero bytes as given. The stream is a temporary that
        // closes at the end of the statement, so the file is complete when the test reads it.
        std::ofstream(file, std::ios::binary) << contents;
    }

    // Must stay above the two paths, which are built from it: members are initialised in the order
    // they are declared.
    testing_support::TempDir temp;
    fs::path first = temp / "first";
    fs::path second = temp / "second";
};

TEST_F(ResourcesTest, FindsAPathWithoutExtensionTryingTheExtensionsInOrder) {
    write(first / "languages.json", "{}");
    write(first / "languages.xml", "<LanguageCollection/>");
    write(first / "WaypointSystem/waypoints.json", "[1, 2]");
    Resources resources({first});

    // Without a list of extensions .xml is tried before .json. The expected path is made canonical
    // because the result has its links resolved, and the temporary folder may itself lie behind
    // one.
    EXPECT_EQ(resources.find("languages"), fs::canonical(first / "languages.xml"));
    EXPECT_EQ(resources.loadText("languages"), "<LanguageCollection/>");
    EXPECT_EQ(resources.loadText("WaypointSystem/waypoints"), "[1, 2]");
    const std::string_view jsonOnly[] = {".json"};
    EXPECT_EQ(resources.find("languages", jsonOnly), fs::canonical(first / "languages.json"));
}

TEST_F(ResourcesTest, LoadsBytesUnchangedAndEmptyFilesAsEmpty) {
    // The length is given because the bytes contain a zero, at which a plain literal would end
    // after 6 of the 9.
    const std::string png("\x89PNG\r\n\0\x1a\xff", 9);
    write(first / "LanguageIcons/TR.png", png);
    write(first / "empty.txt", "");
    Resources resources({first});

    std::optional<std::vector<std::uint8_t>> bytes = resources.loadBytes("LanguageIcons/TR");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), png);
    // An empty file is found and gives an empty text, which is not the same as the nullopt of a
    // missing one.
    EXPECT_EQ(resources.loadText("empty"), "");
}

TEST_F(ResourcesTest, EarlierRootsWinOverLaterOnes) {
    write(first / "languages.xml", "first");
    write(second / "languages.xml", "second");
    write(second / "content/cars.json", "cars");
    // An earlier root wins even when it only has a later extension.
    write(first / "waypoints.json", "first json");
    write(second / "waypoints.xml", "second xml");
    Resources resources({first, second});

    EXPECT_EQ(resources.loadText("languages"), "first");
    EXPECT_EQ(resources.loadText("content/cars"), "cars");
    EXPECT_EQ(resources.loadText("waypoints"), "first json");
}

TEST_F(ResourcesTest, RefusesPathsThatCouldLeaveTheRoots) {
    write(temp / "secret.txt", "secret");
    write(first / "a/b.txt", "b");
    Resources resources({first});
    // Several of these would reach a real file if they were merely tidied up: "../secret" the one
    // beside the root, "a//b" and "./a/b" the one inside it. They are refused for their form,
    // before any match counts.
    for (const std::string& path :
         std::vector<std::string>{"/etc/passwd", "../secret", "a/../../secret", "a\\b", "a//b", "a/", "",
                                  "./a/b", "a/./b", std::string("a/b\0x", 5)}) {
        // A new capture for each path, so that a message from an earlier one can't satisfy the
        // check.
        log::Capture log;
        EXPECT_EQ(resources.loadText(path), std::nullopt) << path;
        EXPECT_TRUE(log.contains("resource path '")) << path;
    }
    // Dots inside a name are only a name.
    write(first / "a..b.txt", "dots");
    // The file was written after the Resources object was made, so lookups go to the disk and not
    // to a list read at the start.
    EXPECT_EQ(resources.loadText("a..b"), "dots");
}

TEST_F(ResourcesTest, RefusesALinkThatLeadsOutOfTheRoot) {
    write(temp / "outside.txt", "outside");
    fs::create_directories(first);
    fs::create_symlink(temp / "outside.txt", first / "link.txt");
    // A link to a folder: "up/outside" has no dots and looks like a path inside the root, so only
    // following the link shows where it ends.
    fs::create_directory_symlink(temp.path(), first / "up");
    Resources resources({first});

    log::Capture log;
    EXPECT_EQ(resources.loadText("link"), std::nullopt);
    EXPECT_EQ(resources.loadText("up/outside"), std::nullopt);
    EXPECT_TRUE(log.contains("leads outside"));
}

TEST_F(ResourcesTest, AMissingResourceLogsItsPathAndTheRootsSearched) {
    fs::create_directories(first / "languages.xml");  // a folder is not a resource
    Resources resources({first, second});

    log::Capture log;
    EXPECT_EQ(resources.loadBytes("languages"), std::nullopt);
    // One line for the whole search, naming the path, both roots and the extensions, and not one
    // for each attempt. The second root does not exist, yet it is listed too.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines().front();
    EXPECT_NE(line.find("'languages' not found"), std::string::npos) << line;
    EXPECT_NE(line.find(first.string()), std::string::npos) << line;
    EXPECT_NE(line.find(second.string()), std::string::npos) << line;
    EXPECT_NE(line.find(".wav"), std::string::npos) << line;
}

// Holds only paths; none of the folders exists until a test creates it, and that choice decides
// which one is found.
class ResourcesDiscoveryTest : public ResourcesTest {
  protected:
    fs::path executable = temp / "prefix/bin/redline";
    fs::path besideExecutable = temp / "prefix/bin/resources";
    fs::path installed = temp / "prefix/share/redline-garage/resources";
    fs::path explicitRoot = temp / "mine";
};

TEST_F(ResourcesDiscoveryTest, PrefersTheExplicitFolderThenBesideTheProgramThenTheInstallPrefix) {
    for (const fs::path& folder : {besideExecutable, installed, explicitRoot})
        fs::create_directories(folder);

    EXPECT_EQ(Resources::discover(explicitRoot, executable).roots(), std::vector{explicitRoot});
    EXPECT_EQ(Resources::discover({}, executable).roots(), std::vector{besideExecutable});
    // Taking away the preferred folder uncovers the next one, so both being present earlier proves
    // the order.
    fs::remove(besideExecutable);
    EXPECT_EQ(Resources::discover({}, executable).roots(), std::vector{installed});
}

TEST_F(ResourcesDiscoveryTest, AMissingExplicitFolderIsLoggedAndTheUsualPlacesAreSearched) {
    fs::create_directories(installed);
    log::Capture log;
    EXPECT_EQ(Resources::discover(explicitRoot, executable).roots(), std::vector{installed});
    EXPECT_TRUE(log.contains(explicitRoot.string()));
}

TEST_F(ResourcesDiscoveryTest, FallsBackToTheSourceTreeOrToNoRootAtAll) {
    // Set by the build. The folder may be gone where the tests run, so both outcomes are accepted,
    // each with its own check.
    const fs::path source = REDLINE_SOURCE_RESOURCES;
    log::Capture log;
    Resources resources = Resources::discover({}, executable);
    if (fs::is_directory(source)) {
        EXPECT_EQ(resources.roots(), std::vector{source});
    } else {
        EXPECT_TRUE(resources.roots().empty());
        EXPECT_TRUE(log.contains("no resources folder"));
    }
}

}  // namespace
}  // namespace engine
