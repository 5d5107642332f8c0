/*
 * Drives buttons, sliders, toggles, scroll views and layout groups on a pixel-sized canvas and
 * checks their values, rectangles and listener calls. The fixture's box() places a rectangle by
 * its lower-left corner and size, with y growing upwards, and an image on it gives pointers
 * something to hit. Presses go through the shared event system, either as a whole tap or as
 * separate down, move and up calls whose effects are checked straight after. A frame is run where
 * the control corrects itself as time passes, as scroll views do with a resized list and layout
 * groups with their children.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiFixture.hpp"

namespace engine {
namespace {

using testing_support::UiFixture;
using Controls = UiFixture;

// Each click runs the listeners held when it starts. The first tap records "categories" and swaps
// the listener, and the second tap records "garage".
TEST_F(Controls, ButtonRunsOnlyTheListenersAddedAfterTheLastRemoval) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& back = box("Back", canvas, {0, 0, 100, 100}).gameObject();
    back.addComponent<Image>();
    Button& button = back.addComponent<Button>();
    std::vector<std::string> ran;
    button.onClick.addListener([&] { ran.push_back("showroom"); });
    button.onClick.removeAllListeners();
    button.onClick.addListener([&] { ran.push_back("list"); });
    button.onClick.removeAllListeners();
    // The last step rebinds the button from inside its own click, as back buttons do.
    button.onClick.addListener([&] {
        ran.push_back("categories");
        // This empties the list while the closure is still running, and the next line still reads
        // its captures. The event therefore has to keep a running listener alive until it returns.
        button.onClick.removeAllListeners();
        button.onClick.addListener([&] { ran.push_back("garage"); });
    });
    tap({50, 50});
    tap({50, 50});
    EXPECT_EQ(ran, (std::vector<std::string>{"categories", "garage"}));
}

TEST_F(Controls, SliderClampsRoundsAndReportsOnlyChanges) {
    Slider& slider = GameObject::create("Density").addComponent<Slider>();
    std::vector<float> reported;
    slider.onValueChanged.addListener([&](float v) { reported.push_back(v); });
    // The maximum goes up before the minimum, so 30 falls inside the range when it is set. The
    // value stays 0 here, so nothing is reported yet.
    slider.setMaxValue(100.0f);
    slider.setMinValue(30.0f);  // pulls the value 0 up to 30
    EXPECT_EQ(slider.value(), 30.0f);

    struct Step {
        float set;
        float value;
    };
    // Setting 20 clamps to 30 and setting 30 changes nothing, so both are silent, while 61 and 250
    // (clamped to 100) are reported. NaN fails every comparison and could slip through a clamp
    // made of comparisons, so it has a step of its own: the value stays 100 and no report follows.
    const Step steps[] = {{20.0f, 30.0f}, {30.0f, 30.0f}, {61.0f, 61.0f}, {250.0f, 100.0f}, {NAN, 100.0f}};
    for (const Step& s : steps) {
        slider.setValue(s.set);
        EXPECT_EQ(slider.value(), s.value) << s.set;
    }
    // The leading 30 comes from setMinValue, not from a step: moving a limit past the value
    // reports like any other change.
    EXPECT_EQ(reported, (std::vector<float>{30.0f, 61.0f, 100.0f}));

    slider.setWholeNumbers(true);
    // 61.5 and 62.5 together pin the rounding rule, since rounding halves upwards would give 62
    // and then 63.
    slider.setValue(61.5f);
    EXPECT_EQ(slider.value(), 62.0f);
    slider.setValue(62.5f);
    EXPECT_EQ(slider.value(), 62.0f) << "halves go to the even neighbour; no change, no report";
    slider.setValueWithoutNotify(40.0f);
    EXPECT_EQ(slider.value(), 40.0f);
    // The limit drops below the current 40, so the value is pulled down to 35 and reported. The 40
    // itself was set silently and is missing from the list below.
    slider.setMaxValue(35.0f);
    EXPECT_EQ(slider.value(), 35.0f);
    EXPECT_EQ(reported, (std::vector<float>{30.0f, 61.0f, 100.0f, 62.0f, 35.0f}));
}

TEST_F(Controls, DraggingAlongASliderSetsItsValueAndMovesFillAndHandle) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& track = box("Volume", canvas, {100, 100, 200, 20});
    track.gameObject().addComponent<Image>();
    Slider& slider = track.gameObject().addComponent<Slider>();
    // The track spans x 100 to 300, so a value is (x - 100) / 200 * 0.4: x 150 gives 0.1 and x 200
    // gives 0.2.
    slider.setMaxValue(0.4f);
    RectTransform& fill = RectTransform::create("Fill", &track.transform());
    RectTransform& handle = RectTransform::create("Handle", &track.transform());
    slider.setFillRect(&fill);
    slider.setHandleRect(&handle);
    std::vector<float> reported;
    slider.onValueChanged.addListener([&](float v) { reported.push_back(v); });

    events->injectPointerDown(0, {150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.1f) << "a press sets the value where it lands";
    events->injectPointerMove(0, {400, 300});
    EXPECT_FLOAT_EQ(slider.value(), 0.4f) << "past the end: the maximum";
    events->injectPointerMove(0, {200, 500});
    EXPECT_FLOAT_EQ(slider.value(), 0.2f) << "the drag follows off the slider";
    // The release repeats the last position, so the value does not change and the count stays at
    // three.
    events->injectPointerUp(0, {200, 500});
    EXPECT_EQ(reported.size(), 3u);
    // A value of 0.2 out of 0.4 is half the track. The fill ends at anchor 0.5, and the handle
    // sits at 100 + 0.5 * 200 = 200 on screen.
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.5f);
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(handle.screenPosition().x, 200.0f);

    // Measured from the right edge, x 150 is 0.75 of the way along, so the value is 0.75 * 0.4 =
    // 0.3. The fill now grows from the right and starts at 1 - 0.75 = 0.25.
    slider.setDirection(Slider::Direction::RightToLeft);
    tap({150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
    EXPECT_FLOAT_EQ(fill.anchorMin().x, 0.25f);

    slider.setInteractable(false);
    // An interactable slider would take 0.05 * 0.4 = 0.02 from this spot, so an unchanged 0.3
    // shows that the tap was ignored.
    tap({290, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.3f);
}

// The toggle starts out on, so the first tap turns it off. Setting false again changes nothing,
// the silent call turns it on unreported, and the second tap turns it off once more, which leaves
// two reports of false.
TEST_F(Controls, ToggleFlipsOnClickAndShowsItsTickWhileOn) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& object = box("Earning", canvas, {0, 0, 100, 100}).gameObject();
    object.addComponent<Image>();
    Toggle& toggle = object.addComponent<Toggle>();
    Image& tick =
        box("Tick", *object.getComponent<RectTransform>(), {0, 0, 10, 10}).gameObject().addComponent<Image>();
    toggle.setGraphic(&tick);
    std::vector<bool> reported;
    toggle.onValueChanged.addListener([&](bool on) { reported.push_back(on); });

    tap({50, 50});
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(tick.enabled());
    toggle.setIsOn(false);
    toggle.setIsOnWithoutNotify(true);
    // The silent setter skips the listeners but must still update the graphic.
    EXPECT_TRUE(tick.enabled());
    tap({50, 50});
    EXPECT_EQ(reported, (std::vector<bool>{false, false}));
}

// A 200 high view over 600 high content leaves 400 to scroll. The content's anchored y is 0 at the
// top of the list and 400 at its end, and the normalized position is 1 - y / 400.
class ScrollList : public UiFixture {
  protected:
    ScrollList() {
        Canvas& canvas = pixelCanvas("Canvas");
        RectTransform& view = box("List", canvas, {100, 100, 200, 200});
        view.gameObject().addComponent<Image>();
        scroll = &view.gameObject().addComponent<ScrollRect>();
        content = &RectTransform::create("Content", &view.transform());
        content->setAnchors({0, 1}, {1, 1});  // top-stretched, grows downwards
        content->setPivot({0.5f, 1});
        // The anchors stretch the width, so a delta of 0 means as wide as the view. Vertically
        // they coincide, so 600 is the height itself.
        content->setSizeDelta({0, 600});
        scroll->setContent(content);
        scroll->setHorizontal(false);
        entry = &box("Entry", *content, {0, 500, 200, 100}).gameObject();  // the first row, at the top
        entry->addComponent<Image>();
        entry->addComponent<Button>().onClick.addListener([this] { ++clicks; });
    }
    // Only the halfway point is sent as a move. The release delivers the second half, so the
    // content travels the full distance from one point to the other.
    void drag(Vec2 from, Vec2 to) {
        events->injectPointerDown(0, from);
        events->injectPointerMove(0, (from + to) * 0.5f);
        events->injectPointerUp(0, to);
    }

    // These pointers do not own anything. The constructor sets them to objects living in the
    // canvas tree.
    ScrollRect* scroll;
    RectTransform* content;
    GameObject* entry;
    int clicks = 0;
};

TEST_F(ScrollList, DraggingMovesTheContentWithinItsBounds) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    std::vector<Vec2> reported;
    scroll->onValueChanged.addListener([&](Vec2 v) { reported.push_back(v); });

    // The pointer rises by 100, so y becomes 100 and the normalized position 1 - 100 / 400 = 0.75.
    // The sideways 30 must be dropped.
    drag({200, 250}, {230, 350});  // starts on the first entry
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f) << "horizontal scrolling is off";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);
    EXPECT_EQ(clicks, 0) << "a drag over an entry does not click it";
    EXPECT_FALSE(reported.empty());

    // The 850 of travel would take y from 100 to 950, and the clamp holds it at 400.
    drag({200, 150}, {200, 1000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400.0f) << "stops at the end of the list";
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    drag({200, 250}, {200, -1000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "and at its start";

    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
    // Back at the top, the first entry covers y 200 to 300 on screen again, so the tap at 250
    // lands on it.
    scroll->setVerticalNormalizedPosition(1.0f);
    tap({200, 250});
    EXPECT_EQ(clicks, 1) << "a tap on an entry still clicks it";
}

TEST_F(ScrollList, ShortContentRestsAtThePivotSideAndAShrunkListFollows) {
    content->setAnchoredPosition({0, 300});
    content->setSizeDelta({0, 100});
    // Nothing tells the scroll view about the new size, so its own update in this frame has to
    // bring the content back into range.
    frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "a list shorter than the view sits at the top";
    // The content covers only y 200 to 300 now, so this drag starts on the view's own image. With
    // nothing to scroll it must not move the list.
    drag({200, 150}, {200, 280});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);

    content->setSizeDelta({0, 600});
    scroll->setVerticalNormalizedPosition(0.0f);
    // At the end of 600 high content y is 400. With a height of 300 just 100 is left to scroll, so
    // y has to come down to 100.
    content->setSizeDelta({0, 300});
    frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f)
        << "the end of a shrunk list stays at the bottom edge";
}

void expectRectAt(Rect actual, Rect expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

TEST_F(Controls, LayoutGroupLinesUpActiveChildrenAndFitsItsSize) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& list = box("List", canvas, {100, 100, 300, 10});
    list.setPivot({0, 1});  // grows downwards from its top edge at y 110
    // The anchored position places the pivot, which is now the top-left corner: x 100 and y 100 +
    // 10 = 110. Fitting the height then moves the bottom edge alone.
    list.setAnchoredPosition({100, 110});
    LayoutGroup& layout = list.gameObject().addComponent<LayoutGroup>();
    // The padding runs left, right, top, bottom. Left 10 and right 20 come off the width of 300,
    // leaving rows of 270 that start at x 110.
    layout.setPadding({10, 20, 5, 5});
    layout.setSpacing(10);
    layout.setFitContent(true);
    const float heights[] = {100, 50, 30, 100};
    std::vector<RectTransform*> rows;
    for (float h : heights) {
        rows.push_back(&RectTransform::create("Row", &list.transform()));
        rows.back()->setSizeDelta({40, h});
    }
    // Leaving out this row also leaves out its gap, so three rows have two gaps and the height is
    // 280.
    rows[2]->gameObject().setActive(false);
    layout.layoutNow();

    EXPECT_EQ(list.rect().height, 5 + 100 + 10 + 50 + 10 + 100 + 5) << "the hidden row takes no room";
    const Rect first = rows[0]->screenRect();
    EXPECT_FLOAT_EQ(first.y + first.height, 105.0f) << "below the top padding";
    EXPECT_FLOAT_EQ(first.x, 110.0f);
    EXPECT_FLOAT_EQ(first.width, 270.0f) << "stretched across within the padding";
    EXPECT_FLOAT_EQ(rows[1]->screenRect().y + rows[1]->screenRect().height, 105.0f - 100 - 10);
    EXPECT_FLOAT_EQ(rows[3]->screenRect().y, 110.0f - 275) << "the bottom padding is below the last row";

    RectTransform& strip = box("Strip", canvas, {600, 100, 300, 100});
    LayoutGroup& across = strip.gameObject().addComponent<LayoutGroup>();
    across.setAxis(LayoutGroup::Axis::Horizontal);
    // Without expanding, the cells keep their own height of 30 instead of stretching across the
    // strip as the rows above did.
    across.setExpandAcross(false);
    across.setPadding({10, 0, 0, 5});
    across.setSpacing(10);
    for (float w : {40.0f, 50.0f}) {
        RectTransform& cell = RectTransform::create("Cell", &strip.transform());
        // A pivot at the right edge checks that cells are placed by their edges. The second one
        // must start at x 660 whatever its pivot is.
        cell.setPivot({1, 0});
        cell.setSizeDelta({w, 30});
    }
    frames(2);  // lays out every frame by itself
    const Rect second = strip.transform().child(1)->gameObject().getComponent<RectTransform>()->screenRect();
    expectRectAt(second, {600 + 10 + 40 + 10, 105, 50, 30});
}

}  // namespace
}  // namespace engine
