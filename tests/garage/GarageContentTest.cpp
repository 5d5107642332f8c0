/*
 * Checks garage content at three depths: the shipped garage as loaded by the fixture, documents
 * damaged in memory and parsed again, and the join of garage cars with their physics. The damage
 * tests take a fresh JSON copy of the shipped content, change one thing, pass the dumped text to
 * the parser, then compare the surviving cars with the error lines. A bad car costs that car and
 * one line, while its neighbours still load. The last test links the catalog to the save through
 * the source of the first car id.
 */
#include "garage/GarageContent.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

#include "core/Constants.hpp"
#include "core/PrefsManager.hpp"
#include "garage/GarageFixture.hpp"
#include "localisation/LanguageDataManager.hpp"
#include "platform/store/SettingsStore.hpp"

namespace {

using nlohmann::json;

class GarageContentTest : public testing_support::GarageFixture {
  protected:
    // Runs before the base destructor, so the source installed by a test is cleared while the
    // catalog and the services still exist. Otherwise it would carry over into later tests.
    ~GarageContentTest() override { game::PrefsManager::setFirstCarIdSource({}); }

    // Parses the resource anew on each call, so a test can edit its copy without touching the
    // fixture's catalog. A resource that can't be loaded becomes an empty object.
    static json shipped() {
        return json::parse(engine::resources().loadText("content/garage").value_or("{}"));
    }
};

TEST_F(GarageContentTest, TheShippedGarageLoadsWholeWithPhysicsForEveryCar) {
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an entry.
    EXPECT_TRUE(catalog.errors().empty()) << catalog.errors().front();
    const auto& cars = catalog.cars();
    ASSERT_GE(cars.size(), 5u);
    EXPECT_EQ(cars.front().price, 0);
    // Declared outside the loop so that ids are compared across cars as well as within one.
    std::set<std::string> ids;
    for (const game::GarageCar& car : cars) {
        SCOPED_TRACE(car.id);
        // Compared by address, so exactly the first element is exempt: the starting car is free
        // and the others must cost something.
        if (&car != &cars.front()) {
            EXPECT_GT(car.price, 0);
        }
        EXPECT_NE(catalog.physics(car.id), nullptr);
        for (const char* language : {"EN", "TR"})
            EXPECT_NE(game::LanguageDataManager::instance().GetLangTranslateValue(
                          language, car.name, game::TextTransform::Default),
                      "")
                << language << " names no '" << car.name << "'";
        // Takes a generic list because every category has its own item type. It asks for a free
        // first item and a dearer last one, but not for prices that rise at every step.
        const auto upgrades = [](const auto& list) {
            EXPECT_GE(list.size(), 3u);
            EXPECT_EQ(list.front().price, 0);
            EXPECT_GT(list.back().price, list.front().price);
        };
        upgrades(car.paints), upgrades(car.spoilers), upgrades(car.roofs), upgrades(car.rims);
        upgrades(car.engines), upgrades(car.handlings), upgrades(car.brakes), upgrades(car.suspensions);
        EXPECT_TRUE(
            std::any_of(car.suspensions.begin(), car.suspensions.end(), [](auto& s) { return s.air; }));
        // Each gearbox is rated at its own engine's torque, and just the first and last engines
        // are compared.
        EXPECT_GT(car.engines.back().gear.topSpeed(static_cast<float>(car.engines.back().torque)),
                  car.engines.front().gear.topSpeed(static_cast<float>(car.engines.front().torque)));
        // insert().second is false for an id already seen. Purchases are stored under the bare
        // item id, so two items sharing one would also share ownership.
        for (const std::string& id : car.ids())
            EXPECT_TRUE(ids.insert(id).second) << id << " twice";
    }
}

// Every case edits the car at index 1, 'hatch', and expects one error that names the field by its
// path, such as engines[1].torque.
TEST_F(GarageContentTest, ABrokenCarIsLeftOutWithALineNamingTheFileTheCarAndTheField) {
    struct Case {
        const char* line;
        std::function<void(json& cars)> breakIt;
    };
    // The lines stop where the rest of the message is left free. With an unusable id the car is
    // named by its one-based position, so index 1 reads "car #2". For a repeated id the later use
    // is rejected and the line tells where the first one was. Reserved keys count as used too:
    // 'coupeengine' is the car id plus a category, the key under which a fitted engine is saved.
    const Case cases[] = {
        {"car 'hatch': 'engines[1].torque' is missing", [](json& c) { c[1]["engines"][1].erase("torque"); }},
        {"car 'hatch': 'engines[1].torque' must be a whole number",
         [](json& c) { c[1]["engines"][1]["torque"] = "900"; }},
        {"car 'hatch': 'price' must be a whole number", [](json& c) { c[1]["price"] = 15000.5; }},
        {"car 'hatch': 'paints[2].color' must be three or four numbers",
         [](json& c) { c[1]["paints"][2]["color"] = "red"; }},
        {"car 'hatch': 'handlings[2].roadGrip' must be from 0.8",
         [](json& c) { c[1]["handlings"][2]["roadGrip"] = 3.0; }},
        {"car 'hatch': 'brakes[0].brakeForce' must be from 300",
         [](json& c) { c[1]["brakes"][0]["brakeForce"] = 100; }},
        {"car 'hatch': 'engines[0].gearbox.finalDrive' must be above 0",
         [](json& c) { c[1]["engines"][0]["gearbox"]["finalDrive"] = 0; }},
        {"car 'hatch': 'suspensions[1].air' must be true or false",
         [](json& c) { c[1]["suspensions"][1]["air"] = 1; }},
        {"car 'hatch': 'roofs' must hold at least one item", [](json& c) { c[1]["roofs"] = json::array(); }},
        {"car 'hatch': 'rims[0].price' must be 0", [](json& c) { c[1]["rims"][0]["price"] = 10; }},
        {"car #2: 'id' must be a text", [](json& c) { c[1]["id"] = 7; }},
        {"car 'hatch': 'rims[2].id' 'hatch_paint_blue' is already used: 'paints[1].id' of this car",
         [](json& c) { c[1]["rims"][2]["id"] = "hatch_paint_blue"; }},
        {"car 'hatch': 'brakes[1].id' 'coupe_brake_race' is already used: 'brakes[2].id' of car 'coupe'",
         [](json& c) { c[1]["brakes"][1]["id"] = "coupe_brake_race"; }},
        {"car 'coupe': 'id' 'coupe' is already used: 'id' of car 'coupe'",
         [](json& c) { c[1]["id"] = "coupe"; }},
        {"car 'hatch': 'paints[3].id' 'Music' is already used: a fixed key of the save",
         [](json& c) { c[1]["paints"][3]["id"] = "Music"; }},
        {"car 'hatch': 'roofs[1].id' 'coupeengine' is already used: a key the upgrades of car 'coupe'",
         [](json& c) { c[1]["roofs"][1]["id"] = "coupeengine"; }},
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps earlier damage out, so exactly one error can be expected.
        json document = shipped();
        c.breakIt(document["cars"]);
        // Must exist before the parse, since the error line is logged during it.
        engine::log::Capture capture;
        const game::GarageContent content = game::parseGarageContent(document.dump(), "content/garage");
        // Fatal, because the checks below index errors[0].
        ASSERT_EQ(content.errors.size(), 1u) << c.line;
        EXPECT_NE(content.errors[0].find("content/garage: " + std::string(c.line)), std::string::npos)
            << content.errors[0];
        EXPECT_TRUE(capture.contains(content.errors[0]));
        EXPECT_EQ(content.cars.size(), document["cars"].size() - 1) << "the other cars still load";
        EXPECT_NE(content.find("coupe"), nullptr);
        // Also holds for the cases that change the id, as the damaged car is dropped under either
        // id.
        EXPECT_EQ(content.find("hatch"), nullptr);
    }
}

// A missing name is reported but isn't fatal, unlike the fields above: the car stays with an empty
// name.
TEST_F(GarageContentTest, ACarWithoutANameIsKeptAndLogged) {
    json document = shipped();
    document["cars"][1].erase("name");
    engine::log::Capture capture;
    const game::GarageContent content = game::parseGarageContent(document.dump(), "content/garage");
    ASSERT_EQ(content.errors.size(), 1u);
    EXPECT_EQ(content.errors[0],
              "content/garage: car 'hatch': 'name' is missing; the garage shows the id instead");
    EXPECT_TRUE(capture.contains(content.errors[0]));
    ASSERT_NE(content.find("hatch"), nullptr);
    EXPECT_EQ(content.find("hatch")->name, "");
    EXPECT_EQ(content.find("coupe")->name, "CAR_COUPE");
}

TEST_F(GarageContentTest, AFileThatIsNoCarListOrIsMissingGivesNoCarsAndALine) {
    // In turn: text that isn't JSON, a top level that is no object, a 'cars' that is no list, and
    // a list entry that is no car.
    for (const char* text : {"", "[1, 2]", "{\"cars\": 5}", "{\"cars\": [3]}"}) {
        const game::GarageContent content = game::parseGarageContent(text, "content/garage");
        EXPECT_TRUE(content.cars.empty()) << text;
        ASSERT_EQ(content.errors.size(), 1u) << text;
        EXPECT_NE(content.errors[0].find("content/garage"), std::string::npos);
    }
    const game::GarageContent missing = game::loadGarageContent("content/no_garage");
    EXPECT_TRUE(missing.cars.empty());
    EXPECT_EQ(missing.errors.at(0), "content/no_garage: not found");
}

// The renamed car parses without complaint, since garage content alone is valid. It is dropped
// when the catalog looks for physics content under the id 'ghost'.
TEST_F(GarageContentTest, AGarageCarWithoutPhysicsIsLeftOut) {
    json document = shipped();
    document["cars"][2]["id"] = "ghost";
    const game::CarCatalog made =
        game::CarCatalog::from(game::parseGarageContent(document.dump(), "garage"), game::loadCarContent());
    EXPECT_EQ(made.find("ghost"), nullptr);
    ASSERT_EQ(made.errors().size(), 1u);
    EXPECT_NE(made.errors()[0].find("'ghost' has no physics content"), std::string::npos);
}

// With no car chosen yet, the active id comes from the installed source, and after that read it is
// also found in the settings.
TEST_F(GarageContentTest, AFreshSaveDrivesTheCatalogsFirstCar) {
    catalog.installFirstCarIdSource();
    EXPECT_EQ(game::PrefsManager::ActiveCarId(), catalog.cars().front().id);
    EXPECT_EQ(engine::settings().getString("ActiveCarID"), catalog.cars().front().id);
}

}  // namespace
