/*
 * Tests how a car's items are fitted, stored, bought and turned into figures and physics.
 * Selecting puts an item on the car for show, while using also stores its id under the car id plus
 * a word such as "engine", and a car made later reads that id to fit itself. Fitted items feed the
 * speed, handling, brake and acceleration figures and also reach the movement code, wheels and
 * models. Stored values that a car should come up with must therefore be written before it is
 * made.
 */
#include "garage/CarProperties.hpp"

#include <gtest/gtest.h>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "garage/GarageFixture.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/store/SettingsStore.hpp"

namespace {

using game::PurchaseResult;

class CarPropertiesTest : public testing_support::GarageFixture {
  protected:
    engine::SettingsStore& store() { return engine::settings(); }

    // Lists the front wheels at 0 and 1 and the rear ones at 2 and 3; the pointers belong to the
    // car and end with it.
    static std::vector<engine::WheelCollider*> colliders(game::CarProperties& car) {
        std::vector<engine::WheelCollider*> result;
        for (game::Wheel* wheel : car.getCarMovement()->wheels.all())
            result.push_back(wheel->wheelCollider.get());
        return result;
    }

    // Looks at direct children only; the comparison adds 1 for a match and 0 otherwise.
    static int childrenNamed(engine::Transform& parent, const std::string& name) {
        int count = 0;
        for (engine::Transform* child : parent.children())
            count += child->gameObject().name() == name;
        return count;
    }

    // A car with one engine of the given figures and one handling item, and nothing else.
    game::CarProperties& bareCar(int torque, std::vector<float> ratios, float finalDrive, float grip) {
        engine::GameObject& object = engine::GameObject::create("bare");
        // Inactive while the lists are filled, so that the car finds its engine and handling item
        // when it is activated and the following frame runs.
        object.setActive(false);
        auto& car = object.addComponent<game::CarProperties>();
        car.carId = "bare";
        game::Engine engine;
        engine.torque = torque;
        engine.gear.GearboxGearRatio = std::move(ratios);
        engine.gear.LastGearRatio = finalDrive;
        car.engineList.push_back(engine);
        game::Handling handling;
        handling.roadGrip = grip;
        car.handlingList.push_back(handling);
        object.setActive(true);
        frames(1);
        return car;
    }
};

TEST_F(CarPropertiesTest, AFreshCarStoresTheFirstItemOfEveryListPlainAndFitsIt) {
    game::CarProperties& car = makeCar("coupe");
    const game::GarageCar& content = *catalog.find("coupe");
    const std::pair<const char*, std::string> fitted[] = {
        {"paint", content.paints[0].id},   {"spoiler", content.spoilers[0].id},
        {"roof", content.roofs[0].id},     {"rim", content.rims[0].id},
        {"engine", content.engines[0].id}, {"handling", content.handlings[0].id},
        {"brake", content.brakes[0].id},   {"suspension", content.suspensions[0].id},
    };
    // The fitted id is saved as readable text, unlike the ownership record of a bought item, which
    // is scrambled.
    for (const auto& [word, id] : fitted)
        EXPECT_EQ(store().getString("coupe" + std::string(word)), id) << word;
    EXPECT_EQ(car.activePaint(), &car.paintList[0]);
    EXPECT_EQ(car.activeSpoiler(), &car.spoilerList[0]);
    EXPECT_EQ(car.activeRoof(), &car.roofList[0]);
    EXPECT_EQ(car.activeRim(), &car.rimList[0]);
    EXPECT_EQ(car.activeEngine(), &car.engineList[0]);
    EXPECT_EQ(car.activeHandling(), &car.handlingList[0]);
    EXPECT_EQ(car.activeBrake(), &car.brakeList[0]);
    EXPECT_EQ(car.activeSuspension(), &car.suspensionList[0]);
    EXPECT_EQ(body->color, content.paints[0].color);
    EXPECT_FALSE(store().hasKey(content.paints[0].id)) << "a free item needs no ownership record";
}

TEST_F(CarPropertiesTest, AStoredFittedIdThatNamesNoItemFallsBackToTheFirstAndStaysStored) {
    // Stands for an item that was stored once and no longer exists. It has to be in the store
    // before the car is made.
    store().setString("coupeengine", "scrapped_engine");
    store().setString("coupepaint", "");
    game::CarProperties& car = makeCar("coupe");
    EXPECT_EQ(car.activeEngine(), &car.engineList[0]);
    EXPECT_EQ(car.GetEngine(), &car.engineList[0]);
    EXPECT_EQ(car.activePaint(), &car.paintList[0]);
    // Falling back does not rewrite the store, so the choice would count again if an item with
    // that id came back.
    EXPECT_EQ(store().getString("coupeengine"), "scrapped_engine");
    // Asked for by id, an unknown item gives null; only the form without an argument falls back to
    // the first item.
    EXPECT_EQ(car.GetEngine("scrapped_engine"), nullptr);
    EXPECT_EQ(car.GetEngine(car.engineList[1].id), &car.engineList[1]);
}

TEST_F(CarPropertiesTest, UseStoresTheFittedItemAndTheNextCarComesUpWithIt) {
    game::CarProperties& car = makeCar("hatch");
    const game::Engine& race = car.engineList.back();
    car.UseEngine(&race);
    car.UseRim(&car.rimList.back());
    EXPECT_EQ(store().getString("hatchengine"), race.id);
    // Copied because race refers into the list of the car that is destroyed on the next line.
    const std::string engineId = race.id;
    engine::GameObject::destroy(car.gameObject());
    frames(1);

    game::CarProperties& again = makeCar("hatch");
    ASSERT_NE(again.activeEngine(), nullptr);
    EXPECT_EQ(again.activeEngine()->id, engineId);
    EXPECT_EQ(again.activeRim(), &again.rimList.back());
}

TEST_F(CarPropertiesTest, SelectTriesAnItemOnWithoutStoringItAndSelectDefaultPutsTheFittedOneBack) {
    game::CarProperties& car = makeCar("coupe");
    car.SelectPaint(&car.paintList[2]);
    EXPECT_EQ(body->color, car.paintList[2].color);
    // Trying on paint 2 changes the body but not the save, which is how SelectDefaultProperty can
    // find its way back to paint 0.
    EXPECT_EQ(store().getString("coupepaint"), car.paintList[0].id);
    car.SelectDefaultProperty();
    EXPECT_EQ(body->color, car.paintList[0].color);

    // Using the active paint stores it without painting again.
    car.SelectPaint(&car.paintList[1]);
    // The white serves as a marker: painting again would replace it with the paint's own colour,
    // so its survival shows that only the store was touched.
    body->color = engine::Color::white();
    car.UsePaint(&car.paintList[1]);
    EXPECT_EQ(body->color, engine::Color::white());
    EXPECT_EQ(store().getString("coupepaint"), car.paintList[1].id);

    engine::log::Capture capture;
    // An item is recognised as part of this car's lists, not by being a Paint, so this one is
    // refused with a log entry and paint 1 stays on.
    game::Paint stranger;
    car.SelectPaint(&stranger);
    EXPECT_EQ(car.activePaint(), &car.paintList[1]) << "only this car's items are fitted";
    EXPECT_TRUE(capture.contains("no paint of this car"));
}

TEST_F(CarPropertiesTest, TheFiguresOfTheFormulas) {
    game::CarProperties& car = bareCar(1000, {2.0f, 4.0f}, 5.0f, 1.5f);
    // 150 equals 1000 / (2 x 5) + 1000 / (4 x 5) = 100 + 50, one share for each gear. The
    // acceleration below is 1000 x (1 + 1.5) = 2500.
    EXPECT_FLOAT_EQ(car.maxSpeed(), 150.0f);
    EXPECT_FLOAT_EQ(car.acceleration(), 2500.0f);
    engine::log::Capture capture;
    // The bare car has no brake list, so the fitted figure is zero with a warning and the top
    // figure is zero as well.
    EXPECT_EQ(car.brakeForce(), 0.0f);
    EXPECT_TRUE(capture.contains("Add Default Brake Property"));
    EXPECT_EQ(car.brakeForceLast(), 0.0f);
}

TEST_F(CarPropertiesTest, WithoutAHandlingItemAccelerationIsTheBareTorque) {
    engine::GameObject& object = engine::GameObject::create("bare");
    auto& car = object.addComponent<game::CarProperties>();
    car.engineList.emplace_back().torque = 800;
    // The engine was added after the component was already active, so it is put on by hand.
    car.SelectEngine(&car.engineList[0]);
    engine::log::Capture capture;
    // With no handling item the grip counts as zero and the factor 1 + grip becomes 1, leaving the
    // torque of 800.
    EXPECT_FLOAT_EQ(car.acceleration(), 800.0f);
    EXPECT_TRUE(capture.contains("Add Default Brake And Handling Property"));
    EXPECT_EQ(car.maxSpeedLast(), 0.0f) << "no gear ratios";
}

TEST_F(CarPropertiesTest, StockAndFullyUpgradedFiguresFollowTheFittedItems) {
    game::CarProperties& car = makeCar("muscle");
    const game::Engine& stock = car.engineList.front();
    const game::Engine& top = car.engineList.back();
    EXPECT_FLOAT_EQ(car.maxSpeed(), stock.gear.topSpeed(static_cast<float>(stock.torque)));
    EXPECT_FLOAT_EQ(car.handling(), car.handlingList.front().roadGrip);
    EXPECT_FLOAT_EQ(car.brakeForce(), static_cast<float>(car.brakeList.front().brakeForce));
    EXPECT_FLOAT_EQ(car.acceleration(), stock.torque * (1.0f + car.handlingList.front().roadGrip));
    EXPECT_LT(car.maxSpeed(), car.maxSpeedLast());
    EXPECT_LT(car.handling(), car.handlingLast());
    EXPECT_LT(car.brakeForce(), car.brakeForceLast());
    EXPECT_LT(car.acceleration(), car.accelerationLast());
    // The movement code reads its limits through these hooks. They are compared again after the
    // upgrades below, since a hook holding on to the stock figure would pass only here.
    EXPECT_FLOAT_EQ(car.getCarMovement()->hooks.maxSpeed(), car.maxSpeed());
    EXPECT_FLOAT_EQ(car.getCarMovement()->hooks.brakeForce(), car.brakeForce());

    car.UseEngine(&top);
    car.UseHandling(&car.handlingList.back());
    car.UseBrake(&car.brakeList.back());
    // The last item of a list is the top one, so with these fitted the present figures and the
    // "Last" figures must meet.
    EXPECT_FLOAT_EQ(car.maxSpeed(), car.maxSpeedLast());
    EXPECT_FLOAT_EQ(car.handling(), car.handlingLast());
    EXPECT_FLOAT_EQ(car.brakeForce(), car.brakeForceLast());
    EXPECT_FLOAT_EQ(car.acceleration(), car.accelerationLast());
    EXPECT_FLOAT_EQ(car.getCarMovement()->hooks.maxSpeed(), car.maxSpeedLast());
    EXPECT_FLOAT_EQ(car.getCarMovement()->hooks.brakeForce(), car.brakeForceLast());
}

TEST_F(CarPropertiesTest, AnEngineSetsTheCarsTorqueAndGearboxAndTheGearBandFollows) {
    game::CarProperties& car = makeCar("rally");
    game::CarMovement& movement = *car.getCarMovement();
    const game::Engine& race = car.engineList.back();
    // A precondition of the test: if the race gearbox equalled the present one, the comparisons
    // below would pass without anything being changed.
    ASSERT_NE(race.gear.GearboxGearRatio, movement.carConfig.GearSettings.GearboxGearRatio);
    car.UseEngine(&race);
    EXPECT_FLOAT_EQ(movement.carConfig.EngineTorque, static_cast<float>(race.torque));
    EXPECT_EQ(movement.carConfig.GearSettings.GearboxGearRatio, race.gear.GearboxGearRatio);
    EXPECT_FLOAT_EQ(movement.carConfig.GearSettings.ReverseGearRatio, race.gear.ReverseGearRatio);
    EXPECT_FLOAT_EQ(movement.carConfig.GearSettings.LastGearRatio, race.gear.LastGearRatio);
    const float firstBand =
        race.gear.bandWidth(static_cast<float>(race.torque), race.gear.GearboxGearRatio[0]);
    // The band's top is derived from torque and ratio, so it has to be worked out again when the
    // engine changes; otherwise the car would shift at the old engine's speed.
    EXPECT_FLOAT_EQ(movement.bandTop(), firstBand);
}

TEST_F(CarPropertiesTest, HandlingBrakeAndSuspensionReachTheWheels) {
    game::CarProperties& car = makeCar("gt");
    game::CarMovement& movement = *car.getCarMovement();
    car.UseHandling(&car.handlingList.back());
    car.UseBrake(&car.brakeList[1]);
    for (engine::WheelCollider* wheel : colliders(car)) {
        // The grip goes into both friction curves, forward for pulling away and braking, sideways
        // for cornering.
        EXPECT_FLOAT_EQ(wheel->forwardFriction().stiffness, car.handlingList.back().roadGrip);
        EXPECT_FLOAT_EQ(wheel->sidewaysFriction().stiffness, car.handlingList.back().roadGrip);
    }
    EXPECT_FLOAT_EQ(movement.carConfig.BreakePower, static_cast<float>(car.brakeList[1].brakeForce));

    const game::Suspension& sport = car.suspensionList[1];
    car.UseSuspension(&sport);
    auto wheels = colliders(car);
    EXPECT_FLOAT_EQ(wheels[0]->suspensionDistance(), sport.frontSuspensionHeight);
    EXPECT_FLOAT_EQ(wheels[3]->suspensionDistance(), sport.rearSuspensionHeight);

    const game::Suspension& air = car.suspensionList.back();
    ASSERT_TRUE(air.air);
    // An air suspension takes its heights from these adjustable values, set here before it is
    // used. Two different numbers show that front and rear are not mixed up.
    air.setAirFrontHeight(0.08f);
    air.setAirRearHeight(0.15f);
    car.UseSuspension(&air);
    EXPECT_FLOAT_EQ(wheels[1]->suspensionDistance(), 0.08f);
    EXPECT_FLOAT_EQ(wheels[2]->suspensionDistance(), 0.15f);
}

TEST_F(CarPropertiesTest, ARimSetsTheRadiusOfEveryWheelAndCopiesItsModelOnceOntoTheOthers) {
    game::CarProperties& car = makeCar("coupe");
    const game::Rim& race = car.rimList.back();
    // Read before the race rim goes on, because the wheels' drawn scale is compared with this
    // radius at the end.
    const float built = colliders(car)[0]->radius();
    car.SelectRim(&race);
    // Selected a second time on purpose: the copies on the other wheels must not pile up, so the
    // count below stays at 1.
    car.SelectRim(&race);
    for (engine::WheelCollider* wheel : colliders(car))
        EXPECT_FLOAT_EQ(wheel->radius(), race.radius);
    const std::string modelName = race.rim.object->name();
    EXPECT_TRUE(race.rim.object->activeSelf());
    EXPECT_FALSE(car.rimList.front().rim.object->activeSelf());
    game::Wheels& wheels = car.getCarMovement()->wheels;
    // Three wheels get a copy of the rim's model. The front left one is left out here, since the
    // model itself is checked above.
    for (game::Wheel* wheel :
         {&wheels.frontWheels.FrontRight, &wheels.rearWheels.RearLeft, &wheels.rearWheels.RearRight}) {
        EXPECT_EQ(childrenNamed(*wheel->wheelTransform, modelName), 1);
        EXPECT_FLOAT_EQ(wheel->wheelTransform->localScale().y, race.radius / built) << "drawn to the radius";
    }
    // A frame runs before and after the change so that removed copies are really gone when the
    // children are counted.
    frames(1);
    car.SelectRim(&car.rimList.front());
    frames(1);
    EXPECT_EQ(childrenNamed(*wheels.rearWheels.RearLeft.wheelTransform, modelName), 0);
    EXPECT_EQ(
        childrenNamed(*wheels.rearWheels.RearLeft.wheelTransform, car.rimList.front().rim.object->name()), 1);
    EXPECT_FLOAT_EQ(colliders(car)[2]->radius(), car.rimList.front().radius);
}

TEST_F(CarPropertiesTest, SpoilerAndRoofShowOnlyTheChosenModelAndMissingModelsAreSkipped) {
    game::CarProperties& car = makeCar("coupe");
    car.SelectSpoiler(&car.spoilerList[2]);
    EXPECT_TRUE(car.spoilerList[2].spoiler.object->activeSelf());
    EXPECT_FALSE(car.spoilerList[1].spoiler.object->activeSelf());
    // Choosing the first roof must leave the other two models switched off.
    car.SelectRoof(&car.roofList[0]);
    EXPECT_FALSE(car.roofList[1].roof.object->activeSelf());
    EXPECT_FALSE(car.roofList[2].roof.object->activeSelf());
    engine::GameObject::destroy(car.gameObject());
    frames(1);

    engine::log::Capture capture;
    // Built without models this time. The spoiler still becomes the active one and the rim still
    // sets the wheel radius; only the showing is skipped, with a log entry that names the model
    // looked for.
    game::CarProperties& bare = makeCar("coupe", false);
    bare.SelectSpoiler(&bare.spoilerList[1]);
    EXPECT_EQ(bare.activeSpoiler(), &bare.spoilerList[1]);
    EXPECT_TRUE(capture.contains("no model 'Spoilers/Lip'"));
    bare.SelectRim(&bare.rimList[1]);
    EXPECT_FLOAT_EQ(colliders(bare)[0]->radius(), bare.rimList[1].radius) << "the radius still applies";
}

TEST_F(CarPropertiesTest, BuyCarPropertyFindsTheItemInAnyListOrReportsItMissing) {
    game::CarProperties& car = makeCar("coupe");
    EXPECT_EQ(car.buyCarProperty("no_such_item"), PurchaseResult::ProductNotFound);
    // The first suspension is free and has no ownership record, yet it counts as owned and is not
    // sold.
    EXPECT_EQ(car.buyCarProperty(car.suspensionList[0].id), PurchaseResult::AlreadyPurchased);
    const game::Brake& sport = car.brakeList[1];
    // Exactly the price, so the purchase has to accept an equal amount and leave 0.
    game::PrefsManager::setMoney(sport.price);
    EXPECT_EQ(car.buyCarProperty(sport.id), PurchaseResult::PurchaseSuccessful);
    EXPECT_EQ(game::PrefsManager::money(), 0);
    // The purchase is recorded under the item's own id as scrambled text, not under the car's id
    // and a word.
    EXPECT_EQ(game::Encryption::Decrypt(store().getString(sport.id)), "Purchased");
    EXPECT_TRUE(car.containsID(sport.id));
    EXPECT_TRUE(car.containsID(car.paintList.back().id));
    EXPECT_FALSE(car.containsID(catalog.find("hatch")->paints[1].id)) << "another car's item";
}

TEST_F(CarPropertiesTest, EveryShippedCarStandsOnItsWheelsStockAndFullyUpgraded) {
    engine::GameObject::create("Ground").addComponent<engine::PlaneCollider>();
    for (const game::GarageCar& content : catalog.cars()) {
        for (bool upgraded : {false, true}) {
            SCOPED_TRACE(content.id + (upgraded ? " upgraded" : " stock"));
            // Gives each round fresh services, so that ids stored for the upgraded round of one
            // car do not reach the next round. The resources are part of what is reset and have to
            // be installed again.
            engine::resetServices();
            engine::installResources(std::make_unique<engine::Resources>(
                std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
            if (upgraded) {
                // Stored straight under the car's keys before the car is made, so the upgrades
                // arrive the way they would from a save.
                for (const auto& [word, id] : {std::pair{"rim", content.rims.back().id},
                                               std::pair{"suspension", content.suspensions[1].id},
                                               std::pair{"engine", content.engines.back().id},
                                               std::pair{"handling", content.handlings.back().id}})
                    store().setString(content.id + word, id);
            }
            game::CarProperties& car = makeCar(content.id);
            // 100 steps of 0.02 s give the car two seconds to drop onto the ground and come to
            // rest.
            frames(100, 0.02f);
            for (engine::WheelCollider* wheel : colliders(car))
                EXPECT_TRUE(wheel->isGrounded());
            // An up vector above 0.99 means a tilt of less than about 8 degrees, so a car that
            // fell over or dug in on one side fails.
            EXPECT_GT(car.transform().up().y, 0.99f);
            EXPECT_LT(car.getCarMovement()->carRb->velocity().magnitude(), 0.1f) << "settled";
            engine::GameObject::destroy(car.gameObject());
            // Takes the car off the ground before the next one is made in its place.
            frames(1);
        }
    }
}

TEST_F(CarPropertiesTest, AModelNameThatNamesTheCarItselfBindsNothing) {
    game::GarageCar content = *catalog.find("coupe");
    // A path of just a slash leads to the car's own root. Bound as a spoiler model, the whole car
    // would be switched off as soon as another spoiler was chosen.
    content.spoilers[1].spoiler.name = "/";
    // Assembled by hand, since the changed content has to be passed in and the catalog still holds
    // the unchanged one.
    game::CarMovement& car =
        game::assembleCar(*catalog.physics("coupe"), {0, 0.5f, 0}, 0, game::GameMode::Menu);
    engine::log::Capture log;
    game::CarProperties& properties = game::fitCarProperties(car, content);
    EXPECT_FALSE(properties.spoilerList[1].spoiler.object);
    EXPECT_TRUE(log.contains("no model '/'"));
}

}  // namespace
