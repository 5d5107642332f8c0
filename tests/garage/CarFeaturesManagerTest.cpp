/*
 * Tests the garage's four figure bars, where a front slider shows what the car does now and a back
 * slider what its top items would give. setValues reads the figures from a car, writes the texts
 * at once and sets a target for each slider, and the following frames glide the sliders there on
 * scaled time. The text helpers are also tested alone with edge values. The manager is reached
 * through a static instance, which the fixture empties before and after a test so that no bars
 * carry over.
 */
#include "garage/CarFeaturesManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Constants.hpp"
#include "garage/Car.hpp"
#include "garage/CarProperties.hpp"
#include "garage/GarageFixture.hpp"
#include "localisation/LanguageDataManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "scenes/GaragePanels.hpp"

namespace {

using game::CarFeaturesManager;
using game::FeatureBar;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class CarFeatures : public testing_support::GarageFixture {
  protected:
    // The language is set back to EN here because tests switch it to TR and the texts compared
    // later depend on it.
    CarFeatures() {
        CarFeaturesManager::instance = {};
        game::LanguageDataManager::instance().LoadLastSavedData();
        game::LanguageManager::instance()->setDefaultLanguage("EN");
    }
    ~CarFeatures() override { CarFeaturesManager::instance = {}; }

    CarFeaturesManager& makeBars() {
        return scenes::buildCarFeatures(engine::GameObject::create("Canvas").transform(),
                                        scenes::ui::Place::fill());
    }

    // A car with one engine and one handling item; acceleration = torque x (1 + grip).
    game::CarProperties& engineOnly(int torque, float grip) {
        engine::GameObject& object = engine::GameObject::create("bare");
        object.setActive(false);
        auto& car = object.addComponent<game::CarProperties>();
        car.carId = "bare";
        game::Engine item;
        item.torque = torque;
        item.gear.GearboxGearRatio = {2.0f, 4.0f};
        item.gear.LastGearRatio = 5.0f;
        car.engineList.push_back(item);
        car.handlingList.emplace_back().roadGrip = grip;
        object.setActive(true);
        frames(1);
        return car;
    }

    static float front(const FeatureBar& bar) { return bar.active->value(); }
    static float back(const FeatureBar& bar) { return bar.increase->value(); }
};

TEST_F(CarFeatures, TheBarsRunToTheirFiguresFullScale) {
    CarFeaturesManager& bars = makeBars();
    EXPECT_EQ(CarFeaturesManager::instance.get(), &bars);
    // The full scale has to match in three places, the bar and its two sliders, or front and back
    // would not be comparable by length.
    const std::pair<FeatureBar*, float> scales[] = {
        {bars.maxSpeedBar.get(), 400.0f},
        {bars.handlingBar.get(), game::Constants::HANDLING::MAX},
        {bars.brakeForceBar.get(), 4000.0f},
        {bars.accelerationBar.get(), game::Constants::MAX_ACCELERATION}};
    for (const auto& [bar, scale] : scales) {
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->maxValue, scale) << bar->gameObject().name();
        EXPECT_FLOAT_EQ(bar->active->maxValue(), scale);
        EXPECT_FLOAT_EQ(bar->increase->maxValue(), scale);
    }
    // The caption can follow a language change only after this binding, which is why it comes
    // before both text checks.
    game::LanguageManager::instance()->onSceneLoaded("Garage");  // binds the captions
    EXPECT_EQ(bars.handlingBar->title->text(), "Handling");
    game::LanguageManager::instance()->setDefaultLanguage("TR");
    EXPECT_EQ(bars.handlingBar->title->text(), "Yol Tutuş");
}

TEST_F(CarFeatures, TextsOfTheFigures) {
    struct Case {
        float figure;
        float scale;  // 0: the speed text
        const char* text;
    };
    // Speeds are cut towards zero, so 187.9 reads 187 and -3.7 reads -3. Percentages are rounded
    // and padded to two digits: 1500 of 4000 is 37.5 and reads %38, 0.135 of 2.5 is 5.4 and reads
    // %05. Above the scale nothing is capped, 8000 of 7000 giving %114, and NaN reads as zero.
    const Case cases[] = {{187.9f, 0, "187 KMH"}, {0.0f, 0, "0 KMH"},   {-3.7f, 0, "-3 KMH"},
                          {kNaN, 0, "0 KMH"},     {2.5f, 2.5f, "%100"}, {4000, 4000, "%100"},
                          {7000, 7000, "%100"},   {8000, 7000, "%114"}, {0.135f, 2.5f, "%05"},
                          {1500, 4000, "%38"},    {0.0f, 2.5f, "%00"},  {kNaN, 2.5f, "%00"}};
    for (const Case& c : cases) {
        const std::string text = c.scale == 0 ? CarFeaturesManager::speedText(c.figure)
                                              : CarFeaturesManager::percentText(c.figure, c.scale);
        EXPECT_EQ(text, c.text) << c.figure << " of " << c.scale;
    }
    game::LanguageManager::instance()->setDefaultLanguage("TR");
    EXPECT_EQ(CarFeaturesManager::speedText(187.9f), "187 KM/SA");
}

TEST_F(CarFeatures, AStockCarShowsItsFiguresInFrontOfItsTopUpgrades) {
    CarFeaturesManager& bars = makeBars();
    game::CarProperties& car = makeCar("muscle");
    bars.setValues(car);
    EXPECT_FLOAT_EQ(bars.maxSpeedBar->activeTarget(), car.maxSpeed());
    EXPECT_FLOAT_EQ(bars.maxSpeedBar->increaseTarget(), car.maxSpeedLast());
    EXPECT_FLOAT_EQ(bars.handlingBar->activeTarget(), car.handling());
    EXPECT_FLOAT_EQ(bars.handlingBar->increaseTarget(), car.handlingLast());
    EXPECT_FLOAT_EQ(bars.brakeForceBar->activeTarget(), car.brakeForce());
    EXPECT_FLOAT_EQ(bars.brakeForceBar->increaseTarget(), car.brakeForceLast());
    EXPECT_FLOAT_EQ(bars.accelerationBar->activeTarget(), car.acceleration());
    EXPECT_FLOAT_EQ(bars.accelerationBar->increaseTarget(), car.accelerationLast());
    EXPECT_EQ(bars.maxSpeedBar->value->text(), std::to_string(static_cast<int>(car.maxSpeed())) + " KMH");
    EXPECT_EQ(bars.brakeForceBar->value->text(), CarFeaturesManager::percentText(car.brakeForce(), 4000.0f));

    // The texts and targets are in place right after setValues, but the sliders need frames to get
    // near them, so they are compared to within a thousandth of the scale.
    frames(120);
    for (FeatureBar* bar : {bars.maxSpeedBar.get(), bars.handlingBar.get(), bars.brakeForceBar.get(),
                            bars.accelerationBar.get()}) {
        EXPECT_NEAR(front(*bar), bar->activeTarget(), 1e-3f * bar->maxValue) << bar->gameObject().name();
        EXPECT_NEAR(back(*bar), bar->increaseTarget(), 1e-3f * bar->maxValue);
        EXPECT_LT(front(*bar), back(*bar)) << "room for upgrades";
    }
}

TEST_F(CarFeatures, ACarOnItsTopItemsShowsBothSlidersTogether) {
    CarFeaturesManager& bars = makeBars();
    game::CarProperties& car = makeCar("coupe");
    // With the last item of these three lists fitted, the present figures equal the top ones, so
    // nothing of the back slider may stick out.
    car.UseEngine(&car.engineList.back());
    car.UseHandling(&car.handlingList.back());
    car.UseBrake(&car.brakeList.back());
    // Goes through the overload for a garage entry, which has to find the car's properties on the
    // referenced object.
    bars.setValues(game::Car{0, engine::Ref<engine::GameObject>(car.gameObject()), ""});
    frames(120);
    for (FeatureBar* bar : {bars.maxSpeedBar.get(), bars.handlingBar.get(), bars.brakeForceBar.get(),
                            bars.accelerationBar.get()}) {
        EXPECT_FLOAT_EQ(bar->activeTarget(), bar->increaseTarget()) << bar->gameObject().name();
        EXPECT_FLOAT_EQ(front(*bar), back(*bar));
        EXPECT_GT(front(*bar), 0.0f);
    }
}

TEST_F(CarFeatures, SlidersGlideOnScaledTimeAndStopAtTheFullScale) {
    CarFeaturesManager& bars = makeBars();
    // 4000 x (1 + 1) = 8000, above the bar's scale of 7000, so the target and the drawn value part
    // ways.
    game::CarProperties& car = engineOnly(4000, 1.0f);  // acceleration 8000, over the 7000 scale
    bars.setValues(car);
    EXPECT_EQ(bars.accelerationBar->value->text(), "%114");
    frames(1, 0.05f);
    // The glide covers 10 x 0.05 = 0.5 of the way and aims at the uncapped 8000; aiming at 7000
    // would give 3500 here.
    EXPECT_NEAR(front(*bars.accelerationBar), 8000.0f * 0.5f, 0.5f) << "half the way at 0.05 s";

    engine::Time::setTimeScale(0.0f);
    frames(30, 0.05f);
    engine::Time::setTimeScale(1.0f);
    EXPECT_NEAR(front(*bars.accelerationBar), 4000.0f, 0.5f) << "a paused garage holds the bars still";

    // 10 x 0.5 would be five times the distance and overshoot. Held at 1, the step lands on 8000,
    // and the slider's own maximum leaves 7000.
    frames(1, 0.5f);  // the factor is capped at 1
    EXPECT_FLOAT_EQ(front(*bars.accelerationBar), 7000.0f);
    EXPECT_FLOAT_EQ(back(*bars.accelerationBar), 7000.0f);
}

TEST_F(CarFeatures, ACarWithoutAnEngineShowsZeroAndWarns) {
    CarFeaturesManager& bars = makeBars();
    // This object has no engine list at all, so the figures must come out as zero with a warning
    // instead of reading a fitted engine.
    engine::GameObject& object = engine::GameObject::create("engineless");
    auto& car = object.addComponent<game::CarProperties>();
    engine::log::Capture log;
    bars.setValues(car);
    EXPECT_EQ(bars.maxSpeedBar->value->text(), "0 KMH");
    EXPECT_EQ(bars.accelerationBar->value->text(), "%00");
    EXPECT_TRUE(log.contains("Add Default Engine Property"));
}

TEST_F(CarFeatures, BadInputLeavesTheBarsAlone) {
    CarFeaturesManager& bars = makeBars();
    bars.setValues(makeCar("hatch"));
    const float target = bars.handlingBar->activeTarget();
    const std::string text = bars.maxSpeedBar->value->text();
    engine::log::Capture log;
    // NaN compares false with everything and would stay in the glide for good once it became a
    // target or a scale. Both setters have to keep the old value and log the bar's name.
    bars.handlingBar->setActiveValue(kNaN);
    bars.handlingBar->setMaxValue(kNaN);
    EXPECT_FLOAT_EQ(bars.handlingBar->activeTarget(), target);
    EXPECT_FLOAT_EQ(bars.handlingBar->maxValue, game::Constants::HANDLING::MAX);
    EXPECT_TRUE(log.contains("handlingBar"));

    // With no object to read from, the texts of the previous car stay as they are.
    bars.setValues(game::Car{});  // a garage car whose object is gone
    EXPECT_EQ(bars.maxSpeedBar->value->text(), text);
    EXPECT_TRUE(log.contains("no car properties"));
    frames(5);
    EXPECT_TRUE(std::isfinite(front(*bars.handlingBar)));
}

TEST_F(CarFeatures, ASecondManagerRemovesItself) {
    CarFeaturesManager& first = makeBars();
    makeBars();
    // The second manager is gone only after a frame has run, so the count is taken after it.
    frames(1);
    EXPECT_EQ(CarFeaturesManager::instance.get(), &first);
    EXPECT_EQ(engine::GameObject::findObjectsOfType<CarFeaturesManager>().size(), 1u);
}

}  // namespace
