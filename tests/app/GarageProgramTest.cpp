// A first visit to the garage played by an input script, and what it leaves in the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/Encryption.hpp"
#include "platform/store/SettingsStore.hpp"
#include "support/ProgramRun.hpp"
#include "support/TempDir.hpp"

namespace {

constexpr const char* kCategories[] = {"paint",  "spoiler",  "roof",  "rim",
                                       "engine", "handling", "brake", "suspension"};
constexpr const char* kCars[] = {"coupe", "hatch", "muscle", "rally", "gt"};

// Into the garage, a look at a car the player cannot afford, the free cash gift,
// then back to the first car and a blue paint bought for it.
constexpr const char* kFirstVisit = R"(
6.0 click garageButton
6.5 click nextButton
7.0 click buyCarButton
7.5 click uiButtonNegative
8.0 click backButton
8.5 click freeCashButton
16.0 click garageButton
16.2 click previousButton
16.5 click modificationButton
17.0 click paintButton
17.5 click ScrollViewItem2
18.0 click buyButton
18.5 quit
)";

TEST(GarageProgram, AFirstVisitLeavesTheDrivenCarTheFittedItemsAndScrambledMoneyAndOwnership) {
    testing_support::TempDir dir;
    const std::filesystem::path script = dir.path() / "visit.txt";
    std::ofstream(script) << kFirstVisit;
    const testing_support::ProgramRun run = testing_support::runProgram(
        "--headless --ads demo --script " + script.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("could not be clicked"), std::string::npos) << run.output;

    auto store = engine::SettingsStore::open(dir.path() / "prefs.sqlite");
    EXPECT_EQ(store->getString("ActiveCarID"), "coupe");
    for (const char* car : kCars)
        for (const char* category : kCategories)
            EXPECT_EQ(
                store->getString(std::string(car) + category).rfind(std::string(car) + "_" + category, 0), 0u)
                << car << category;
    EXPECT_EQ(store->getString("coupepaint"), "coupe_paint_blue");

    const std::string money = store->getString("104079552");
    EXPECT_EQ(game::Encryption::Decrypt(money), "1500");
    EXPECT_EQ(money.find("1500"), std::string::npos) << money;
    const std::string owned = store->getString("coupe_paint_blue");
    EXPECT_EQ(game::Encryption::Decrypt(owned), "Purchased");
    EXPECT_EQ(owned.find("Purchased"), std::string::npos) << owned;
    EXPECT_FALSE(store->hasKey("hatch")) << "the car that could not be paid for is not owned";
}

// A copy of the shipped resources to break.
std::filesystem::path copiedResources(const testing_support::TempDir& dir) {
    const std::filesystem::path resources = dir.path() / "resources";
    std::filesystem::copy(REDLINE_SOURCE_RESOURCES, resources, std::filesystem::copy_options::recursive);
    return resources;
}

TEST(GarageProgram, ABrokenCarInTheContentIsLeftOutWithALineAndTheGarageStillOpens) {
    testing_support::TempDir dir;
    const std::filesystem::path resources = copiedResources(dir);
    const std::filesystem::path garage = resources / "content" / "garage.json";
    std::ifstream in(garage);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The second car's first engine loses its torque.
    const std::size_t hatch = text.find("\"hatch_engine_stock\"");
    ASSERT_NE(hatch, std::string::npos);
    const std::size_t torque = text.find("\"torque\": 600, ", hatch);
    ASSERT_NE(torque, std::string::npos);
    text.erase(torque, std::string("\"torque\": 600, ").size());
    std::ofstream(garage) << text;
    const std::filesystem::path script = dir.path() / "look.txt";
    std::ofstream(script) << "6.0 click garageButton\n6.5 click nextButton\n7.0 quit\n";

    const testing_support::ProgramRun run =
        testing_support::runProgram("--headless --resources " + resources.string() + " --script " +
                                    script.string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("content/garage: car 'hatch': 'engines[0].torque' is missing"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("could not be clicked"), std::string::npos) << run.output;
}

// A 60 KB garage file of nested lists used to overflow the stack while the levels were loaded.
// Without its garage the game has no car to offer: it says so and ends, instead of overflowing its stack.
TEST(GarageProgram, ADeeplyNestedGarageFileIsRefusedWithALineAndTheGameSaysItCannotStart) {
    testing_support::TempDir dir;
    const std::filesystem::path resources = copiedResources(dir);
    constexpr std::size_t kDepth = 30'000;
    std::ofstream(resources / "content" / "garage.json")
        << "{\"cars\": [" << std::string(kDepth, '[') << std::string(kDepth, ']') << "]}";
    const std::filesystem::path script = dir.path() / "look.txt";
    std::ofstream(script) << "6.0 click garageButton\n7.0 quit\n";

    const testing_support::ProgramRun run =
        testing_support::runProgram("--headless --resources " + resources.string() + " --script " +
                                    script.string() + " --data-dir " + dir.path().string());
    EXPECT_EQ(run.status, 1) << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("content/garage: nests deeper than 64 levels"), std::string::npos)
        << run.output.substr(0, 2000);
    EXPECT_NE(run.output.find("cannot start: Its cars"), std::string::npos) << run.output.substr(0, 2000);
}

}  // namespace
