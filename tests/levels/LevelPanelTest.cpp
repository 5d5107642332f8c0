/*
 * Checks the level panel from both sides: what it writes to its labels, marks and slider when
 * shown, and what its button and slider handlers change on the manager's active level. Activating
 * the panel's object is what refreshes it, so a test stores completions and builds the manager
 * first, then builds the panel hidden and shows it. The handlers are called directly, standing in
 * for clicks. Starting a kind is seen in three stages: the active level's mode and the loading
 * canvas at once, and the driving scene's count some frames later.
 */
#include "levels/LevelPanel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "levels/LevelManager.hpp"
#include "levels/LevelTestSupport.hpp"
#include "localisation/LanguageManager.hpp"
#include "menus/MenuFixture.hpp"
#include "services/LoadingManager.hpp"

namespace game {
namespace {

using engine::GameObject;

// Rewards, times, the drift score, the distance and the overtake value each get their own offset
// from base, so a label filled from the wrong field shows a wrong number. Traffic is fixed and
// small because it is shown doubled as a percentage. With base 740 the park task pays 744, lasts
// 745 and shows 12%.
Level level(const std::string& id, int base) {
    Level made;
    made.id = id;
    made.checkpoint.id = id + "_checkpoint";
    made.checkpoint.reward = base + 1;
    made.checkpoint.time = base + 2;
    made.checkpoint.traffic = 3;
    made.park.id = id + "_park";
    made.park.reward = base + 4;
    made.park.time = base + 5;
    made.park.traffic = 6;
    made.drift.id = id + "_drift";
    made.drift.reward = base + 7;
    made.drift.time = base + 8;
    made.drift.traffic = 9;
    made.drift.driftScore = base + 10;
    made.highway.id = id + "_highway";
    made.highway.reward = base + 11;
    made.highway.time = base + 12;
    made.highway.traffic = 13;
    made.highway.distance = base + 14;
    made.highway.closeTransition = base + 15;
    return made;
}

// A bare record is enough for a level or a task, since both store their status under their id in
// the same way. Task ids follow level() above, as in "A_park".
void complete(const std::string& id) {
    LevelRecord record;
    record.id = id;
    record.completed();
}

class LevelPanelTest : public testing_support::MenuFixture {
  protected:
    LevelPanelTest() { frames(1); }

    // Makes a named child of root that carries one component. The child object owns the component,
    // so the reference is good as long as the object is.
    template <class T>
    T& part(GameObject& root, const char* name) {
        GameObject& object = GameObject::create(name);
        object.transform().setParent(&root.transform());
        return object.addComponent<T>();
    }

    // The panel with every field on its own object, hidden as a scene holds it.
    LevelPanel& buildPanel() {
        GameObject& root = GameObject::create("LevelPanel");
        // The root goes inactive before the panel is added, so the first showing comes from
        // show(), when every field has been set.
        root.setActive(false);
        LevelPanel& p = root.addComponent<LevelPanel>();
        // Only the first entry names std::pair. It fixes the element type as a field pointer and a
        // const char*, and the braced entries after it convert to that.
        for (auto [field, name] : {std::pair{&p.driftCorrect, "driftCorrect"},
                                   {&p.parkCorrect, "parkCorrect"},
                                   {&p.checkpointCorrect, "checkpointCorrect"},
                                   {&p.highwayCorrect, "highwayCorrect"},
                                   {&p.earningMoneyOpen, "earningMoneyOpen"},
                                   {&p.earningMoneyClose, "earningMoneyClose"}})
            *field = part<engine::Image>(root, name);
        for (engine::Ref<engine::Text>* field :
             {&p.driftReward, &p.driftTime, &p.driftTraffic, &p.driftScore, &p.checkpointReward,
              &p.checkpointTime, &p.checkpointTraffic, &p.parkReward, &p.parkTime, &p.parkTraffic,
              &p.highwayReward, &p.highwayTime, &p.highwayTraffic, &p.highwayDistance, &p.highwayDirection,
              &p.highwayOvertake, &p.trafficDensityText})
            *field = part<engine::Text>(root, "label");
        engine::Slider& slider = part<engine::Slider>(root, "trafficDensity");
        // The slider holds percentages, so its range has to reach 100 for values such as 60 to be
        // kept.
        slider.setMaxValue(100);
        slider.setWholeNumbers(true);
        p.trafficDensity = slider;
        return p;
    }

    static void show(LevelPanel& panel, bool shown = true) { panel.gameObject().setActive(shown); }
    // Completion marks are switched through their object's own active flag, unlike the
    // earning-money faces, which change colour.
    static bool marked(const engine::Ref<engine::Image>& mark) { return mark->gameObject().activeSelf(); }
    // The loading canvas shows as soon as a load is asked for, so a test can tell without running
    // frames.
    static bool loading() { return LoadingManager::instance->loadingCanvas->activeSelf(); }

    testing_support::DrivingSceneCounter driving{engine};
};

TEST_F(LevelPanelTest, ShowingFillsEveryLabelOfTheActiveLevelsTasks) {
    // Base 740 keeps the numbers at three digits, which makes the padding to four visible.
    std::vector<Level> levels{level("A", 740)};
    levels[0].freeRideTrafficDensity = 30;
    LevelManager& manager = testing_support::buildLevelManager(std::move(levels));
    LevelPanel& panel = buildPanel();
    show(panel);
    struct Case {
        const engine::Ref<engine::Text>& label;
        const char* expected;
    };
    // Numbers are padded to four digits and percentages to two. The checkpoint reward 740 + 1
    // becomes "0741$", its traffic 3 doubles to "06%", and the free-ride density of 30 cars reads
    // "60%".
    const Case cases[] = {
        {panel.checkpointReward, "0741$"}, {panel.checkpointTime, "0742"},  {panel.checkpointTraffic, "06%"},
        {panel.parkReward, "0744$"},       {panel.parkTime, "0745"},        {panel.parkTraffic, "12%"},
        {panel.driftReward, "0747$"},      {panel.driftTime, "0748"},       {panel.driftTraffic, "18%"},
        {panel.driftScore, "0750"},        {panel.highwayReward, "0751$"},  {panel.highwayTime, "0752"},
        {panel.highwayTraffic, "26%"},     {panel.highwayDistance, "0754"}, {panel.highwayOvertake, "0755"},
        {panel.trafficDensityText, "60%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label->text(), c.expected) << c.label->name();
    // The slider works in percent and the level in cars, two percent to a car.
    EXPECT_EQ(panel.trafficDensity->value(), 60.0f);
    EXPECT_EQ(manager.activeLevel->freeRideTrafficDensity, 30) << "showing changes no setting";
}

TEST_F(LevelPanelTest, RewardTrafficAndTimeArePadded) {
    std::vector<Level> levels{level("A", 0)};
    // Round values over a base of 0: 750 gains one zero, 90 gains two, and traffic 10 doubles to
    // 20, which needs none.
    levels[0].park.reward = 750;
    levels[0].park.traffic = 10;
    levels[0].park.time = 90;
    testing_support::buildLevelManager(std::move(levels));
    LevelPanel& panel = buildPanel();
    show(panel);
    EXPECT_EQ(panel.parkReward->text(), "0750$");
    EXPECT_EQ(panel.parkTraffic->text(), "20%");
    EXPECT_EQ(panel.parkTime->text(), "0090");
}

TEST_F(LevelPanelTest, TheDirectionLabelFollowsTheHighwaysDirections) {
    LanguageManager& languages = *LanguageManager::instance();
    const std::string oneWay = languages.GetKeyValue("ONE_WAY", TextTransform::Default);
    const std::string twoWay = languages.GetKeyValue("TWO_WAY", TextTransform::Default);
    // The expected texts come from the language data itself. If both keys gave nothing or the same
    // text, the label checks below would pass whichever direction was shown.
    ASSERT_NE(oneWay, "");
    ASSERT_NE(oneWay, twoWay);
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    manager.activeLevel->highway.directions = HighwayDirections::OneDirection;
    show(panel);
    EXPECT_EQ(panel.highwayDirection->text(), oneWay);
    // Hidden and shown again, because the label is refreshed by a showing and not by the change to
    // the level.
    show(panel, false);
    manager.activeLevel->highway.directions = HighwayDirections::DoubleDirection;
    show(panel);
    EXPECT_EQ(panel.highwayDirection->text(), twoWay) << "every showing refreshes";
}

TEST_F(LevelPanelTest, ACompletedTaskShowsItsMarkAndItsButtonDoesNotStartIt) {
    // Stored before the panel is shown, as the marks are set from the saved status at that moment.
    complete("A_park");
    complete("A_highway");
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    show(panel);
    EXPECT_TRUE(marked(panel.parkCorrect));
    EXPECT_TRUE(marked(panel.highwayCorrect));
    EXPECT_FALSE(marked(panel.driftCorrect));
    EXPECT_FALSE(marked(panel.checkpointCorrect));

    panel.ParkEvent();
    panel.HighwayEvent();
    // Null is the mode of a level never started, so neither button recorded its kind.
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Null);
    EXPECT_FALSE(loading());
    // Time for a load started by mistake to reach the driving scene before the count is read.
    frames(120);
    EXPECT_EQ(driving.loads, 0);

    // The open task still starts from the same panel, so the silence above comes from the
    // completed tasks and not from a dead panel.
    panel.DriftEvent();
    EXPECT_EQ(manager.activeLevel->getActiveMode(), LevelType::Drift);
    EXPECT_TRUE(loading());
}

TEST_F(LevelPanelTest, EachOpenTaskStartsItsOwnKind) {
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    show(panel);
    const std::pair<void (LevelPanel::*)(), LevelType> cases[] = {
        {&LevelPanel::CheckpointEvent, LevelType::Checkpoint},
        {&LevelPanel::ParkEvent, LevelType::Park},
        {&LevelPanel::DriftEvent, LevelType::Drift},
        {&LevelPanel::HighwayEvent, LevelType::Highway},
    };
    // The starts follow one another with no frame between them, so the kind recorded last has to
    // win even while an earlier load is pending.
    for (auto [event, kind] : cases) {
        (panel.*event)();
        EXPECT_EQ(manager.activeLevel->getActiveMode(), kind) << levelTypeName(kind);
    }
}

TEST_F(LevelPanelTest, FreeRidesStartWhateverTheTasksStates) {
    // All four tasks are done, which would block each task button, but free rides have no
    // completion to check.
    for (const char* task : {"A_checkpoint", "A_park", "A_drift", "A_highway"})
        complete(task);
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    show(panel);
    const std::pair<void (LevelPanel::*)(), LevelType> cases[] = {
        {&LevelPanel::FreeOneWayEvent, LevelType::FreeOneWay},
        {&LevelPanel::FreeTwoWayEvent, LevelType::FreeTwoWay},
        {&LevelPanel::FreeRideEvent, LevelType::FreeRide},
    };
    for (auto [event, kind] : cases) {
        (panel.*event)();
        EXPECT_EQ(manager.activeLevel->getActiveMode(), kind) << levelTypeName(kind);
    }
    // Stops at the first load. Three starts were made in a row, so the count below is a lower
    // bound and not an exact number.
    for (int frame = 0; frame < 2000 && driving.loads == 0; ++frame)
        frames(1);
    EXPECT_GE(driving.loads, 1) << "the driving scene loads";
}

TEST_F(LevelPanelTest, TheDensitySliderClampsAndSetsHalfItsValueInCars) {
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    show(panel);
    struct Case {
        float moved;
        float shown;
        int cars;
        const char* text;
    };
    // Values under 30 are raised to 30, then halved with the fraction dropped: 20 becomes 30 and
    // gives 15 cars, and 61 gives 30. The text follows the slider, so 61 reads "61%" although 30
    // cars would make 60.
    const Case cases[] = {
        {20, 30, 15, "30%"}, {0, 30, 15, "30%"},  {100, 100, 50, "100%"},
        {61, 61, 30, "61%"}, {31, 31, 15, "31%"},
    };
    for (const Case& c : cases) {
        // Moved without notifying, so what follows comes from the direct call to the handler
        // alone.
        panel.trafficDensity->setValueWithoutNotify(c.moved);
        panel.FreeRideTrafficDensity();
        EXPECT_EQ(panel.trafficDensity->value(), c.shown) << c.moved;
        EXPECT_EQ(manager.activeLevel->freeRideTrafficDensity, c.cars) << c.moved;
        EXPECT_EQ(panel.trafficDensityText->text(), c.text) << c.moved;
    }
}

TEST_F(LevelPanelTest, EarningMoneyIsSwitchedOnBeforeTheFirstFrameAndTheFacesFollowIt) {
    LevelManager& manager = testing_support::buildLevelManager({level("A", 0)});
    LevelPanel& panel = buildPanel();
    show(panel);
    EXPECT_EQ(panel.earningMoneyOpen->color(), engine::Color::clear()) << "the authored value, off, first";
    // Showing fills the faces from the level as it stands; the switch to on comes only with the
    // first frame after it.
    frames(1);
    EXPECT_TRUE(manager.activeLevel->freeRideEarningMoney);
    EXPECT_EQ(panel.earningMoneyOpen->color(), engine::Color::white());
    EXPECT_EQ(panel.earningMoneyClose->color(), engine::Color::clear());

    // One face is white and the other clear at any time: the open one for on, the closed one for
    // off.
    panel.FreeRideEarningMoney(false);
    EXPECT_FALSE(manager.activeLevel->freeRideEarningMoney);
    EXPECT_EQ(panel.earningMoneyOpen->color(), engine::Color::clear());
    EXPECT_EQ(panel.earningMoneyClose->color(), engine::Color::white());

    // The player's choice of off has to survive closing and reopening the panel, even after
    // another frame has run.
    show(panel, false);
    show(panel);
    frames(1);
    EXPECT_FALSE(manager.activeLevel->freeRideEarningMoney) << "only the first showing switches it on";
    EXPECT_EQ(panel.earningMoneyClose->color(), engine::Color::white());
}

TEST_F(LevelPanelTest, ShowingAfterTheActiveLevelCompletedMovesToTheNextLevelFirst) {
    // Puts a mark on level A that level B lacks, so a mark left over from A would show up below.
    complete("A_drift");
    LevelManager& manager = testing_support::buildLevelManager({level("A", 100), level("B", 200)});
    LevelPanel& panel = buildPanel();
    show(panel);
    EXPECT_TRUE(marked(panel.driftCorrect));
    show(panel, false);

    // Only the status is stored here. Level A stays active until the panel's next showing has the
    // manager update, and the labels are filled after that: B's drift reward is 200 + 7, shown as
    // "0207$".
    manager.activeLevel->completed();
    show(panel);
    EXPECT_EQ(manager.activeLevel->id, "B");
    EXPECT_EQ(panel.driftReward->text(), "0207$");
    EXPECT_FALSE(marked(panel.driftCorrect)) << "the marks are the new level's";
}

TEST_F(LevelPanelTest, WithoutALevelManagerEverythingIsLoggedAndNothingHappens) {
    // Capturing starts before the panel exists, so messages from its first showing are caught too.
    // No manager is built in this test.
    engine::log::Capture log;
    LevelPanel& panel = buildPanel();
    show(panel);
    frames(1);
    panel.DriftEvent();
    panel.FreeRideEvent();
    panel.FreeRideTrafficDensity();
    EXPECT_TRUE(log.contains("no level manager"));
    // Still empty, so the showing gave up before it wrote to this label.
    EXPECT_EQ(panel.driftReward->text(), "");
    EXPECT_FALSE(loading());
}

}  // namespace
}  // namespace game
