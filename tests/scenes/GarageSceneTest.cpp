// The garage as the player meets it: the game started in process, controls pressed by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Encryption.hpp"
#include "core/PrefsManager.hpp"
#include "garage/CarFeaturesManager.hpp"
#include "garage/CarProperties.hpp"
#include "hud/AutoRotate.hpp"
#include "hud/SteeringType.hpp"
#include "levels/LevelManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Quality.hpp"
#include "platform/ui/Slider.hpp"
#include "scenes/GarageSceneFixture.hpp"
#include "support/FailingDisk.hpp"
#include "support/TempDir.hpp"

namespace {

using game::PrefsManager;

class GarageScene : public testing_support::GarageSceneFixture {
  protected:
    // The tampered id has to be in the save before the game starts, because the garage picks its
    // first car from it. Without one, the save stays fresh.
    void SetUp() override {
        if (const char* activeCar = tamperedActiveCar())
            engine::settings().setString("ActiveCarID", activeCar);
        startGame();
    }
    // Called from SetUp, after construction, so an override in a derived fixture takes effect.
    virtual const char* tamperedActiveCar() const { return nullptr; }

    void openGarage() { press("garageButton"); }

    // Two names are matched, and any other name reads the handling bar.
    static float bar(const char* name) {
        game::CarFeaturesManager& bars = *game::CarFeaturesManager::instance;
        const engine::Ref<game::FeatureBar>& chosen = std::string(name) == "maxSpeed" ? bars.maxSpeedBar
                                                      : std::string(name) == "acceleration"
                                                          ? bars.accelerationBar
                                                          : bars.handlingBar;
        return chosen->activeTarget();
    }

    static game::CarProperties& shownCar() { return *garage()->activeCarProperties(); }

    // The list entries of the open category, in order.
    static engine::GameObject& entry(int position) {
        // Positions count from 1 and children from 0, so entry(2) is child 1. A category list must
        // be open, as the lookup is used unchecked.
        engine::Transform& content = engine::EventSystem::findUiObject("Content")->transform();
        return content.child(position - 1)->gameObject();
    }

    // Entries are numbered, so a script can press them by name.
    void pressEntry(int position) { press("ScrollViewItem" + std::to_string(position)); }

    // The tick is a child of the entry that is switched on and off, so its own active flag is the
    // answer.
    static bool ticked(int position) {
        return entry(position).transform().find("Correct")->gameObject().activeSelf();
    }

    // The title stands for the whole dialog: it can be found only while the dialog is up.
    static bool dialogShown() { return shown("uiTextTitle"); }
    static std::string dialogTitle() { return textOf("uiTextTitle"); }
};

TEST_F(GarageScene, AFreshSaveShowsTheFirstCarAsTheDrivenOneWithNeitherBuyNorUse) {
    openGarage();
    EXPECT_EQ(shownCarId(), "coupe");
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe");
    EXPECT_FALSE(shown("buyCarButton"));
    EXPECT_FALSE(shown("useCarButton"));
    EXPECT_TRUE(shown("modificationButton"));
    EXPECT_EQ(textOf("moneyText"), "0$");
}

TEST_F(GarageScene, PagingWrapsBothWaysAndPricedCarsOfferTheirPrice) {
    openGarage();
    EXPECT_EQ(textOf("carName"), "Vento Coupe");
    // Going back from the first car must land on the last one, and going on from there must return
    // to the first.
    press("previousButton");
    EXPECT_EQ(shownCarId(), garage()->carList.back().getId());
    EXPECT_EQ(textOf("carName"), "Aurora GT");
    press("nextButton");
    EXPECT_EQ(shownCarId(), "coupe");
    press("nextButton");
    EXPECT_EQ(shownCarId(), "hatch");
    EXPECT_EQ(textOf("carName"), "Pico Hatch");
    // A car that is not owned can only be bought, never chosen.
    EXPECT_FALSE(shown("useCarButton"));
    EXPECT_EQ(textOf("buyCarButton"), "Buy For 15,000$");
    // The waiting cars hang above the stand, the shown one stands on it.
    EXPECT_FLOAT_EQ(garage()->carList[0].car->transform().localPosition().y,
                    game::GarageManager::kParkedHeight);
}

TEST_F(GarageScene, BuyingWithoutMoneyAsksToGoBackAndChangesNothing) {
    openGarage();
    press("nextButton");
    press("buyCarButton");
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(dialogTitle(), "WARNING!");
    EXPECT_EQ(textOf("uiTextDescription"), "You don't have enough money. Do you want to go back?");
    press("uiButtonNegative");
    EXPECT_FALSE(dialogShown());
    // Refusing must leave the ownership, the money and the driven car as they were.
    EXPECT_FALSE(garage()->carList[1].purchased());
    EXPECT_EQ(PrefsManager::money(), 0);
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe");

    // The first answer closed the dialog, so the purchase is tried again to reach the other one.
    press("buyCarButton");
    press("uiButtonPositive");  // yes: back to the main menu
    EXPECT_TRUE(shown("playButton"));
    EXPECT_FALSE(shown("nextButton"));
}

TEST_F(GarageScene, FreeCashThreeTimesAddsSixThousandAndTheMoneyTextFollows) {
    for (const char* expected : {"2,000$", "4,000$", "6,000$"}) {
        press("freeCashButton");
        // The text must already be right after the single frame that a press runs.
        EXPECT_EQ(textOf("moneyText"), expected);
    }
    EXPECT_EQ(PrefsManager::money(), 6000);
    // Every press ticks.
    int clicks = 0;
    // The history may hold other sounds as well, so the clicks are picked out by clip name.
    for (const auto& shot : audio->oneShotHistory())
        clicks += shot.clip == "Click" ? 1 : 0;
    EXPECT_EQ(clicks, 3);
}

// The car costs 15,000, so 20,000 leaves 5,000. Buying also selects the car, which is why neither
// button is offered afterwards.
TEST_F(GarageScene, BuyingWithEnoughMoneyMakesTheCarTheDrivenOne) {
    PrefsManager::setMoney(20000);
    openGarage();
    press("nextButton");
    press("buyCarButton");
    EXPECT_EQ(dialogTitle(), "CONGRATULATIONS");
    press("uiButtonPositive");
    EXPECT_EQ(PrefsManager::ActiveCarId(), "hatch");
    EXPECT_EQ(PrefsManager::money(), 5000);
    EXPECT_FALSE(shown("buyCarButton"));
    EXPECT_FALSE(shown("useCarButton"));
    EXPECT_EQ(textOf("moneyText"), "5,000$");
    // Paging away and back offers the first car to use again.
    press("previousButton");
    // The first car is still owned but no longer the driven one, so it can be used again without
    // paying.
    EXPECT_TRUE(shown("useCarButton"));
    press("useCarButton");
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe");
    EXPECT_FALSE(shown("useCarButton"));
}

TEST_F(GarageScene, ModifyingACarNotOwnedOffersToBuyItFirst) {
    openGarage();
    press("nextButton");
    press("modificationButton");
    EXPECT_EQ(textOf("uiTextDescription"), "You need to buy this car before you can modify it. Buy it now?");
    press("uiButtonPositive");  // buy: the same purchase as the buy button, without money here
    // The answer to the first dialog opens the second within the same press, because the purchase
    // runs at once and finds no money.
    EXPECT_EQ(dialogTitle(), "WARNING!");
    EXPECT_FALSE(shown("paintButton"));
}

TEST_F(GarageScene, FittingABoughtEngineMovesTheBarsAndChangesTorqueAndGearbox) {
    PrefsManager::setMoney(5000);
    openGarage();
    press("modificationButton");
    // The stock values are read before the list opens, since choosing an entry moves the bars
    // before anything is bought.
    const float stockSpeed = bar("maxSpeed");
    const float stockAcceleration = bar("acceleration");
    press("engineButton");
    // The list opens with the fitted item ticked, and an item already owned has no buy button.
    EXPECT_TRUE(ticked(1));
    EXPECT_FALSE(shown("buyButton"));
    EXPECT_EQ(entry(2).transform().find("Title")->gameObject().getComponent<engine::Text>()->text(),
              "Engine 2 (4,000$)");
    pressEntry(2);
    EXPECT_TRUE(shown("buyButton"));
    // The entry is only tried on here, yet the bar already shows what it would do.
    EXPECT_GT(bar("acceleration"), stockAcceleration);
    press("buyButton");
    EXPECT_EQ(PrefsManager::money(), 1000);
    EXPECT_TRUE(ticked(2));
    EXPECT_FALSE(ticked(1));
    // The save key is the car's id followed by the category, and the value is the id of the fitted
    // item.
    EXPECT_EQ(engine::settings().getString("coupeengine"), "coupe_engine_tuned");
    const game::CarMovement& car = *shownCar().getCarMovement();
    // The engine torque rises to 840 from the stock 700.
    EXPECT_FLOAT_EQ(car.carConfig.EngineTorque, 840.0f);
    EXPECT_FLOAT_EQ(car.carConfig.GearSettings.LastGearRatio, 3.8f);
    EXPECT_GT(bar("maxSpeed"), stockSpeed);
    // Still fitted after leaving the list.
    press("backButton");
    // Leaving the list puts the fitted item back, which is now the bought one, so the torque must
    // stay.
    EXPECT_FLOAT_EQ(car.carConfig.EngineTorque, 840.0f);
}

TEST_F(GarageScene, TryingAnItemOnAndGoingBackRestoresTheFittedOne) {
    openGarage();
    press("modificationButton");
    const float stockAcceleration = bar("acceleration");
    press("engineButton");
    // This entry is never bought, so its torque of 1015 may last only while the list is open.
    pressEntry(3);
    EXPECT_FLOAT_EQ(shownCar().getCarMovement()->carConfig.EngineTorque, 1015.0f);
    EXPECT_GT(bar("acceleration"), stockAcceleration);
    press("backButton");
    // Going back must undo the try-on both in the car and in the bars.
    EXPECT_FLOAT_EQ(shownCar().getCarMovement()->carConfig.EngineTorque, 700.0f);
    EXPECT_FLOAT_EQ(bar("acceleration"), stockAcceleration);
    EXPECT_TRUE(shown("paintButton"));
    // The back button walks on: categories, showroom, main menu.
    press("backButton");
    EXPECT_TRUE(shown("nextButton"));
    press("backButton");
    EXPECT_TRUE(shown("playButton"));
}

TEST_F(GarageScene, ABoughtAirSuspensionShowsItsControlWhoseHeightsAreStoredScrambledOnTheWheels) {
    PrefsManager::setMoney(6000);
    openGarage();
    press("modificationButton");
    press("suspensionButton");
    // The height control belongs to the air suspension and must not show while another one is
    // fitted.
    EXPECT_FALSE(shown("FrontDecrease"));
    pressEntry(3);
    press("buyButton");
    EXPECT_TRUE(shown("FrontDecrease"));
    game::CarMovement& car = *shownCar().getCarMovement();
    // A stand that stops turning lets its car go to sleep: the control must wake it.
    engine::GameObject::find("Turntable")->getComponent<game::AutoRotate>()->setEnabled(false);
    // 240 frames of a sixtieth are four seconds, enough for a resting car to fall asleep.
    frames(240, 1.0f / 60.0f);
    // If the car were still awake, the rest of the test would not show that the control wakes it,
    // so the test stops here.
    ASSERT_TRUE(car.carRb->isSleeping()) << "a car standing still on the stand goes to sleep";
    // World height of a point 1.3 ahead of the car's origin. It follows the nose, so it falls when
    // only the front sinks.
    const auto nose = [&car] { return car.transform().transformPoint({0.0f, 0.0f, 1.3f}).y; };
    const float noseBefore = nose();
    engine::GameObject& down = *engine::EventSystem::findUiObject("FrontDecrease");
    const engine::Vec2 at = down.getComponent<engine::RectTransform>()->screenRect().center();
    // The button works while it is held, so the pointer is pressed and released by hand: half a
    // second down, then half a second for the body to settle. A plain click would be over at once.
    engine::EventSystem::current()->injectPointerDown(1, at);
    frames(30, 1.0f / 60.0f);
    engine::EventSystem::current()->injectPointerUp(1, at);
    frames(30, 1.0f / 60.0f);
    EXPECT_LT(nose(), noseBefore - 0.01f)
        << "the car on the stand sinks at the front while the button is held";
    // The key is made of the item's id, the car's id and an index, and index 0 is compared with
    // the first wheel below.
    const std::string stored = engine::settings().getString("coupe_suspension_aircoupe0");
    const float front = std::stof(game::Encryption::Decrypt(stored));
    EXPECT_LT(front, 0.2f);
    // The stored text must not give the height away. A height of 0.15 prints as 0.150000, so its
    // first four characters, 0.15, may not occur in it.
    EXPECT_EQ(stored.find(std::to_string(front).substr(0, 4)), std::string::npos) << stored;
    // The stored height and the one on the wheel must agree, or the car would stand differently
    // after the next load.
    EXPECT_FLOAT_EQ(car.wheels.all()[0]->wheelCollider->suspensionDistance(), front);
    press("backButton");
    EXPECT_FALSE(shown("FrontDecrease"));
}

TEST_F(GarageScene, EscapeAndAControllersBackGoBackOneScreenEverywhere) {
    // The key is held for one frame and let go for another, so each tap counts as a new press.
    const auto tap = [this](engine::Key key) {
        engine::Input::injectKey(key, true);
        frames(1);
        engine::Input::injectKey(key, false);
        frames(1);
    };
    openGarage();
    press("modificationButton");
    press("engineButton");
    pressEntry(3);
    tap(engine::Key::Escape);
    // Escape has to undo the try-on just as the back button on the screen does.
    EXPECT_FLOAT_EQ(shownCar().getCarMovement()->carConfig.EngineTorque, 700.0f)
        << "the fitted engine is back";
    EXPECT_TRUE(shown("paintButton"));
    tap(engine::Key::GamepadBack);
    EXPECT_TRUE(shown("nextButton"));
    tap(engine::Key::Escape);
    EXPECT_TRUE(shown("playButton"));
    // There is no screen behind the main menu, so one more press must change nothing.
    tap(engine::Key::Escape);
    EXPECT_TRUE(shown("playButton")) << "the main menu stays";
    for (const char* opens : {"levelButton", "settingsButton"}) {
        press(opens);
        EXPECT_FALSE(shown("playButton")) << opens;
        tap(engine::Key::Escape);
        EXPECT_TRUE(shown("playButton")) << opens;
    }
    // Input is shared by the whole process, so it is cleared for the next test.
    engine::Input::reset();
}

// The words the menu shows now, each with the name of the object that carries it.
std::set<std::string> shownTexts() {
    // A set, so the order in which the texts are found does not matter.
    std::set<std::string> texts;
    const engine::GameObject* canvas = engine::GameObject::find("MenuCanvas");
    for (const engine::Text* text : canvas->getComponentsInChildren<engine::Text>())
        if (!text->text().empty())
            texts.insert(text->transform().parent()->gameObject().name() + ": " + text->text());
    return texts;
}

TEST_F(GarageScene, ViewingTheCarLeavesOnlyTheBackAndShareButtonsAndBackReturnsToTheShowroom) {
    openGarage();
    press("seeButton");
    EXPECT_FALSE(shown("nextButton"));
    EXPECT_FALSE(shown("maxSpeedBar"));
    EXPECT_TRUE(shown("shareButton"));
    // The sets must be equal, so one leftover word anywhere on the menu fails the test, not only
    // the words named here.
    EXPECT_EQ(shownTexts(), (std::set<std::string>{"backButton: BACK", "shareButton: SHARE"}))
        << "the money and every other word is gone";
    // The backdrop thins from 0.8 to 0.2 while the car is viewed and must thicken again on the way
    // back.
    EXPECT_FLOAT_EQ(hud().canvasBackground->color().a, 0.2f);
    press("backButton");
    EXPECT_TRUE(shown("nextButton"));
    EXPECT_FALSE(shown("shareButton"));
    EXPECT_EQ(textOf("moneyText"), "0$");
    EXPECT_FLOAT_EQ(hud().canvasBackground->color().a, 0.8f);
}

TEST_F(GarageScene, TheSaveHoldsTheDrivenCarAndEveryCarsFittedItems) {
    openGarage();
    engine::SettingsStore& store = engine::settings();
    EXPECT_EQ(store.getString("ActiveCarID"), "coupe");
    for (const game::Car& car : garage()->carList) {
        const std::string id = car.getId();
        for (const char* category :
             {"paint", "spoiler", "roof", "rim", "engine", "handling", "brake", "suspension"})
            EXPECT_EQ(store.getString(id + category).rfind(id + "_" + category, 0), 0u) << id << category;
    }
}

TEST_F(GarageScene, TheLevelPanelMarksCompletedTasksAndRefusesThemWhileFreeRidesAlwaysStart) {
    // This level is read again after the garage has gone, so it has to outlive the scene.
    game::Level& level = *game::LevelManager::instance->activeLevel;
    // Completed before the panel opens, so that the panel finds the task done when it is shown.
    level.drift.completed();
    press("levelButton");
    EXPECT_TRUE(shown("driftCorrect"));
    EXPECT_FALSE(shown("parkCorrect"));
    press("driftButton");
    // Thirty frames give a wrongly started task time to leave the garage.
    frames(30);
    EXPECT_NE(garage(), nullptr) << "a completed task does not start";

    auto& density = *engine::EventSystem::findUiObject("trafficDensity")->getComponent<engine::Slider>();
    // A request for 20 ends at 30. The level keeps half of the slider's value, 15, while the text
    // shows the slider's own 30%.
    density.setValue(20);
    EXPECT_FLOAT_EQ(density.value(), 30);
    EXPECT_EQ(level.freeRideTrafficDensity, 15);
    EXPECT_EQ(textOf("trafficDensityText"), "30%");

    press("freeRideButton");
    // Loading takes an unknown number of frames, so the wait ends as soon as the garage is gone
    // and gives up after 600.
    for (int frame = 0; frame < 600 && garage(); ++frame)
        frames(1);
    EXPECT_EQ(garage(), nullptr) << "the free ride left the garage";
    EXPECT_EQ(level.getActiveMode(), game::LevelType::FreeRide);
}

TEST_F(GarageScene, SettingsStoreAndApplyQualityAndSteering) {
    press("settingsButton");
    press("qualityLowButton");
    // The choice must be both stored for the next start and applied now, so the two are checked
    // apart.
    EXPECT_EQ(engine::settings().getInt("QualityLevel"), 1);
    EXPECT_EQ(engine::Quality::level(), 1);
    press("accelerationButton");
    EXPECT_EQ(engine::settings().getString("SteeringType"),
              game::steeringTypeName(game::SteeringType::Acceleration));
    press("settingsCloseButton");
    EXPECT_TRUE(shown("playButton"));
}

TEST_F(GarageScene, TheDriveTakesTheChosenCarWithTheItemsFittedInTheGarage) {
    // The car takes 15,000 and the engine the remaining 6,000, which is why the money reads 0$ at
    // the end.
    PrefsManager::setMoney(21000);
    openGarage();
    press("nextButton");
    press("buyCarButton");
    press("uiButtonPositive");
    press("modificationButton");
    press("engineButton");
    press("ScrollViewItem2");
    press("buyButton");
    // Three steps back: from the list to the categories, to the showroom, to the main menu, where
    // the play button is.
    for (int step = 0; step < 3; ++step)
        press("backButton");
    press("playButton");
    // The player's car exists only once the driving scene has loaded, so its appearance ends the
    // wait.
    for (int frame = 0; frame < 600 && !game::CarMovement::playerCar; ++frame)
        frames(1);
    ASSERT_TRUE(game::CarMovement::playerCar);
    frames(2);
    const game::CarMovement& car = *game::CarMovement::playerCar;
    EXPECT_EQ(car.getComponent<game::CarProperties>()->carId, "hatch");
    // The engine was fitted in another scene, so the torque shows that the drive read the item
    // back and applied it.
    EXPECT_FLOAT_EQ(car.carConfig.EngineTorque, 720.0f);

    press("HomeButton");
    for (int frame = 0; frame < 600 && !garage(); ++frame)
        frames(1);
    ASSERT_NE(garage(), nullptr) << "home leads back to the garage";
    frames(2);
    // The garage is built anew on the way home and must open on the driven car, not on the first
    // in the list.
    EXPECT_EQ(shownCarId(), "hatch");
    EXPECT_EQ(textOf("moneyText"), "0$");
}

TEST_F(GarageScene, TheLanguageFlagChangesTheGaragesTextsToo) {
    openGarage();
    // The buy button gets its English words here first, so the test shows that texts already set
    // change with the language.
    press("nextButton");
    press("backButton");
    press("languageButton");
    EXPECT_EQ(textOf("playButton"), "OYNA");
    openGarage();
    EXPECT_EQ(textOf("buyCarButton"), "15,000$ İle Satın Al");
    // Only the first word is compared, as more text follows it. Its five letters take one byte
    // each, so the cut is clean.
    EXPECT_EQ(textOf("maxSpeedBar").substr(0, 5), "Azami");
}

TEST_F(GarageScene, AnItemOneDollarShortAsksAndYesWalksBackToTheMainMenu) {
    // The engine costs 4,000, so this is the closest miss and catches a comparison that is off by
    // one.
    PrefsManager::setMoney(3999);
    openGarage();
    press("modificationButton");
    press("engineButton");
    press("ScrollViewItem2");
    press("buyButton");
    EXPECT_EQ(dialogTitle(), "WARNING!");
    EXPECT_EQ(PrefsManager::money(), 3999);
    EXPECT_FALSE(shownCar().engineList[1].purchased());
    // One answer has to leave three screens at once, and it must undo the try-on on its way out.
    press("uiButtonPositive");
    EXPECT_TRUE(shown("playButton")) << "list, categories, showroom, main menu";
    EXPECT_FALSE(shown("paintButton"));
    EXPECT_FLOAT_EQ(shownCar().getCarMovement()->carConfig.EngineTorque, 700.0f) << "the try-on is undone";
}

// The save on a disk that fills up while the player shops.
class GarageSceneOnAFillingDisk : public GarageScene {
  protected:
    // The store on disk has to be installed before the base set-up starts the game, or the game
    // would run on the old one. The new store is empty, so the language is set again for the
    // English texts that are compared.
    void SetUp() override {
        engine::installSettings(engine::SettingsStore::openInFolder(dir.path()));
        engine::settings().setString("Language", "EN");
        GarageScene::SetUp();
    }
    // Lets go of the store while the folder still exists, because the members are destroyed only
    // after this body has run.
    ~GarageSceneOnAFillingDisk() override { engine::installSettings(nullptr); }

    // Expects the failure dialog and closes it. There is nothing to choose, so it has a single
    // button.
    void expectToldNothingWasSaved() {
        ASSERT_TRUE(dialogShown());
        EXPECT_EQ(dialogTitle(), "WARNING!");
        EXPECT_EQ(textOf("uiTextDescription"),
                  "Your progress could not be saved, so nothing was changed. Check that the device has free "
                  "space and try again.");
        EXPECT_FALSE(shown("uiButtonNegative"));
        press("uiButtonPositive");
        EXPECT_FALSE(dialogShown());
    }

    // The folder is declared first, so it is destroyed last.
    testing_support::TempDir dir;
    testing_support::FailingDisk disk;
};

TEST_F(GarageSceneOnAFillingDisk, ACarOrAnItemThatCannotBeSavedIsNotBoughtAndTheDialogSaysSo) {
    PrefsManager::setMoney(20000);
    openGarage();
    press("nextButton");
    // Writes stop only now, after the start and the money have been saved, so the purchase is the
    // first thing that has to fail.
    disk.allowWrites(0);
    press("buyCarButton");
    expectToldNothingWasSaved();
    // The failed save must undo the whole purchase: a car owned or selected only in memory would
    // be gone at the next start.
    EXPECT_FALSE(garage()->carList[1].purchased());
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe");

    press("previousButton");
    press("modificationButton");
    press("engineButton");
    // The entry stays chosen through the failure, which is why the buy button is still there for
    // the second try.
    pressEntry(2);
    press("buyButton");
    expectToldNothingWasSaved();
    EXPECT_FALSE(shownCar().engineList[1].purchased());
    EXPECT_EQ(engine::settings().getString("coupeengine"), "coupe_engine_stock");
    // Two failed purchases must have taken nothing, neither from the stored money nor from the
    // text.
    EXPECT_EQ(PrefsManager::money(), 20000);
    EXPECT_EQ(textOf("moneyText"), "20,000$");
    EXPECT_TRUE(shown("buyButton")) << "the player may try again";

    // With writes allowed again the same button completes the purchase, and the price is taken
    // once: 20,000 - 4,000 = 16,000.
    disk.allowWrites(testing_support::FailingDisk::unlimited);
    press("buyButton");
    EXPECT_EQ(engine::settings().getString("coupeengine"), "coupe_engine_tuned");
    EXPECT_EQ(PrefsManager::money(), 16000);
}

class GarageSceneWithAnUnknownCar : public GarageScene {
  protected:
    // An id that matches no car in the garage.
    const char* tamperedActiveCar() const override { return "bus"; }
};

TEST_F(GarageSceneWithAnUnknownCar, OpensOnTheFirstCarWhichOffersToBeUsedAgain) {
    openGarage();
    EXPECT_EQ(shownCarId(), "coupe");
    // Showing the first car is only a fallback for the eye. Since the stored id still names
    // another car, the shown one counts as not in use and offers its use button.
    EXPECT_EQ(PrefsManager::ActiveCarId(), "bus") << "the save is left as it was until the player chooses";
    press("useCarButton");
    EXPECT_EQ(PrefsManager::ActiveCarId(), "coupe");
}

}  // namespace
