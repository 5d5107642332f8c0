/*
 * Checks which object a pointer finds and which handlers then hear about it. The fixture's
 * target() makes a box with an image and a PointerLog, which writes lines such as "Front:down"
 * into the shared journal, so the order of events can be compared as a list. A press looks up the
 * topmost graphic and goes to the nearest handler at or above it; the release ends in a click
 * unless the pointer has turned into a drag. Tests with several gestures clear the journal between
 * them, and they run a frame where a destroyed component or a new parent has to take effect.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/GraphicRaycaster.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiFixture.hpp"

namespace engine {
namespace {

using testing_support::PointerLog;
using testing_support::UiFixture;
using Routing = UiFixture;
using Journal = std::vector<std::string>;

TEST_F(Routing, PressGoesToTheTopmostGraphicThatTakesPointers) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& back = target("Back", canvas, {100, 100, 200, 200});
    GameObject& front = target("Front", canvas, {150, 150, 200, 200});  // later sibling: on top
    GameObject& child = target("Child", *back.getComponent<RectTransform>(), {0, 0, 40, 40});
    const Vec2 overlap{200, 200};

    EXPECT_EQ(events->objectUnderPointer(overlap), &front);
    EXPECT_EQ(events->objectUnderPointer({110, 110}), &child) << "a child draws over its parent";
    // Back covers 100 to 300 both ways, its child ends at 140 and Front starts at 150. The point
    // (120, 180) therefore misses the other two.
    EXPECT_EQ(events->objectUnderPointer({120, 180}), &back);
    EXPECT_EQ(events->objectUnderPointer({50, 50}), nullptr);

    // Each case makes Front let pointers through in one way and then takes that back, so the cases
    // do not build on each other.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    };
    Image& frontImage = *front.getComponent<Image>();
    const Case passThrough[] = {
        {"raycast target off", [&] { frontImage.setRaycastTarget(false); },
         [&] { frontImage.setRaycastTarget(true); }},
        {"object inactive", [&] { front.setActive(false); }, [&] { front.setActive(true); }},
        {"image disabled", [&] { frontImage.setEnabled(false); }, [&] { frontImage.setEnabled(true); }},
        {"group lets pointers through", [&] { front.addComponent<CanvasGroup>().setBlocksRaycasts(false); },
         [&] { GameObject::destroy(*front.getComponent<CanvasGroup>()); }},
    };
    for (const Case& c : passThrough) {
        c.change();
        EXPECT_EQ(events->objectUnderPointer(overlap), &back) << c.what;
        c.undo();
        // Destroying the CanvasGroup in the last case takes effect by the end of a frame, so one
        // passes before Front is expected on top again.
        frames(1);
        EXPECT_EQ(events->objectUnderPointer(overlap), &front) << "after undoing: " << c.what;
    }

    // A transparent group still catches pointers while it blocks them.
    front.addComponent<CanvasGroup>().setAlpha(0.0f);
    EXPECT_EQ(events->objectUnderPointer(overlap), &front);

    events->injectPointerDown(0, overlap);
    events->injectPointerUp(0, overlap);
    // Looking up an object sends no events, so after all the lookups above the journal holds just
    // this one press.
    EXPECT_EQ(journal, (Journal{"Front:down", "Front:up", "Front:click"}));
}

TEST_F(Routing, HigherSortOrderCanvasWinsUnlessItsRaycasterIsOff) {
    Canvas& top = pixelCanvas("Top", 5);  // made first, still on top
    Canvas& bottom = pixelCanvas("Bottom", 0);
    GameObject& overlay = target("Overlay", top, {0, 0, 400, 400});
    GameObject& under = target("Under", bottom, {0, 0, 400, 400});
    EXPECT_EQ(events->objectUnderPointer({10, 10}), &overlay);

    top.getComponent<GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(events->objectUnderPointer({10, 10}), &under)
        << "a canvas without its raycaster lets pointers through";
    top.getComponent<GraphicRaycaster>()->setEnabled(true);

    // Order 9 beats the other canvas's 5, and the change shows in the very next lookup.
    bottom.setSortOrder(9);
    EXPECT_EQ(events->objectUnderPointer({10, 10}), &under);
    top.gameObject().setActive(false);
    // The order goes back below 5, so the inactive canvas would win again if it still counted.
    // Only its inactivity can explain the result.
    bottom.setSortOrder(0);
    EXPECT_EQ(events->objectUnderPointer({10, 10}), &under) << "an inactive canvas takes nothing";
}

TEST_F(Routing, PressingAButtonsLabelPressesTheButton) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& buttonObject = box("Play", canvas, {100, 100, 200, 80}).gameObject();
    buttonObject.addComponent<Image>();
    Button& button = buttonObject.addComponent<Button>();
    RectTransform& label = RectTransform::create("Label", &buttonObject.transform());
    // Anchors from corner to corner with a size delta of zero make the label cover the whole
    // button, so every press on the button lands on the text first.
    label.setAnchors({0, 0}, {1, 1});
    label.setSizeDelta({0, 0});
    label.gameObject().addComponent<Text>("Play");
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    EXPECT_EQ(events->objectUnderPointer({200, 140}), &label.gameObject());
    events->injectPointerDown(0, {200, 140});
    // The label has no handler of its own, so the press climbs to the button.
    EXPECT_TRUE(button.isPressed());
    events->injectPointerUp(0, {200, 140});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 1);

    // Released somewhere else: no click, but the button lets go.
    events->injectPointerDown(0, {200, 140});
    events->injectPointerUp(0, {600, 600});
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    tap({200, 140});
    // The button's own flag is restored before the group's is cleared, so each tap is refused for
    // one reason alone.
    button.setInteractable(true);
    buttonObject.addComponent<CanvasGroup>().setInteractable(false);
    tap({200, 140});
    EXPECT_EQ(clicks, 1) << "not interactable itself or through its group";
}

TEST_F(Routing, DragsFollowTheirTargetWithPositionsAndDeltasAndCancelTheClick) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& wheel = target("Wheel", canvas, {100, 100, 100, 100});
    PointerLog& log = *wheel.getComponent<PointerLog>();

    // Pointer 3 shows that ids need not start at 0. The first move is 5 px from the press and
    // sends nothing; the second is 12 px away and sends begin and drag together.
    events->injectPointerDown(3, {150, 150});
    events->injectPointerMove(3, {155, 150});  // below the 10 px threshold
    events->injectPointerMove(3, {162, 150});
    events->injectPointerMove(3, {400, 500});  // far outside the wheel
    events->injectPointerUp(3, {410, 500});
    EXPECT_EQ(journal, (Journal{"Wheel:down", "Wheel:begin", "Wheel:drag", "Wheel:drag", "Wheel:drag",
                                "Wheel:up", "Wheel:end"}))
        << "no click after a drag";
    // The indexed checks below would read past the end of a shorter list, so a wrong count stops
    // the test here.
    ASSERT_EQ(log.events.size(), 7u);
    EXPECT_EQ(log.events[1].position, (Vec2{162, 150}));
    // The delta counts from the previous position, 155, and not from the press at 150. The first 5
    // px are not made up for when the drag starts.
    EXPECT_EQ(log.events[1].delta, (Vec2{7, 0}));
    EXPECT_EQ(log.events[3].delta, (Vec2{238, 350}));
    EXPECT_EQ(log.events[4].position, (Vec2{410, 500})) << "the release delivers its last stretch as a drag";
    EXPECT_EQ(log.events[4].delta, (Vec2{10, 0}));
    // The press position stays fixed through the whole gesture, while the position and delta
    // change from event to event.
    for (const PointerEvent& e : log.events) {
        EXPECT_EQ(e.pointerId, 3);
        EXPECT_EQ(e.pressPosition, (Vec2{150, 150}));
    }

    journal.clear();
    events->injectPointerDown(3, {150, 150});
    events->injectPointerMove(3, {180, 150});
    // The pointer is 0 px from the press when released, so the click has to be ruled out by the
    // drag having begun, not by the final distance.
    events->injectPointerUp(3, {150, 150});  // back where it went down
    EXPECT_EQ(journal,
              (Journal{"Wheel:down", "Wheel:begin", "Wheel:drag", "Wheel:drag", "Wheel:up", "Wheel:end"}))
        << "a drag that comes back is still no click";

    journal.clear();
    events->injectPointerDown(3, {150, 150});
    // The straight-line distance is the root of 64 + 25, about 9.4, which is under 10. Adding the
    // two axes would give 13 and start a drag.
    events->injectPointerMove(3, {158, 155});
    events->injectPointerUp(3, {158, 155});
    EXPECT_EQ(journal, (Journal{"Wheel:down", "Wheel:up", "Wheel:click"}))
        << "a wobble under the threshold clicks";
}

// Takes drags only, like a scroll view around its entries.
class DragOnly : public Component, public DragHandler, public BeginDragHandler {
  public:
    // With no press or release handler here, a press on something inside still goes to that child,
    // and this component comes in when the drag starts.
    void onBeginDrag(const PointerEvent&) override { ++begun; }
    void onDrag(const PointerEvent& e) override { moved += e.delta; }
    int begun = 0;
    // Sums the deltas and relies on a default Vec2 being zero, so the result is the distance
    // covered.
    Vec2 moved;
};

TEST_F(Routing, ADragTakenByAParentReleasesThePressedChild) {
    Canvas& canvas = pixelCanvas("Canvas");
    RectTransform& list = box("List", canvas, {0, 0, 300, 600});
    list.gameObject().addComponent<Image>();
    DragOnly& scroller = list.gameObject().addComponent<DragOnly>();
    GameObject& entry = box("Entry", list, {0, 0, 300, 100}).gameObject();
    entry.addComponent<Image>();
    Button& button = entry.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    events->injectPointerDown(0, {50, 50});
    EXPECT_TRUE(button.isPressed());
    // 40 px passes the threshold. The button takes no drags, so the search goes up to the list,
    // and the button is released before any pointer up arrives.
    events->injectPointerMove(0, {50, 90});
    EXPECT_FALSE(button.isPressed()) << "the entry lets go when the list starts moving";
    events->injectPointerUp(0, {50, 130});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroller.begun, 1);
    // 40 from the move and 40 from the release: the list gets the travel from the press to the
    // very end.
    EXPECT_EQ(scroller.moved, (Vec2{0, 80}));
}

TEST_F(Routing, PointersAreIndependent) {
    Canvas& canvas = pixelCanvas("Canvas");
    target("Pedal", canvas, {1000, 0, 200, 200});
    target("Wheel", canvas, {0, 0, 300, 300});
    // Pointer 0 drags the wheel while pointer 1 taps the pedal. The pedal still gets its click, so
    // the drag state has to be kept per pointer.
    events->injectPointerDown(0, {100, 100});
    events->injectPointerDown(1, {1100, 100});
    events->injectPointerMove(0, {200, 100});
    events->injectPointerUp(1, {1100, 100});
    events->injectPointerUp(0, {200, 100});
    EXPECT_EQ(journal, (Journal{"Wheel:down", "Pedal:down", "Wheel:begin", "Wheel:drag", "Pedal:up",
                                "Pedal:click", "Wheel:up", "Wheel:end"}));
    // The last position of a pointer is still known after its release, though it no longer counts
    // as down.
    EXPECT_TRUE(events->pointerPosition(1).has_value());
    EXPECT_FALSE(events->isPointerDown(0));
}

TEST_F(Routing, LayoutChangesReachTheNextPressAtOnce) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& moving = target("Moving", canvas, {0, 0, 100, 100});
    EXPECT_EQ(events->objectUnderPointer({50, 50}), &moving);
    moving.getComponent<RectTransform>()->setAnchoredPosition({500, 500});
    EXPECT_EQ(events->objectUnderPointer({50, 50}), nullptr);
    EXPECT_EQ(events->objectUnderPointer({550, 550}), &moving);

    // The canvas scales by two, so the box at 500 to 600 now covers 1000 to 1200 on screen.
    Canvas::setScreenSize({2560, 1440});
    EXPECT_EQ(events->objectUnderPointer({1100, 1100}), &moving) << "the canvas doubled with the screen";

    // Re-parenting shows from the next frame on.
    GameObject& holder = target("Holder", canvas, {1000, 0, 100, 100});
    // Passing false keeps the box's offset of (500, 500), now counted from the holder at (1000,
    // 0). That is (1500, 500) on the canvas and (3000, 1000) on screen, so the probe at (3100,
    // 1100) hits its middle.
    moving.transform().setParent(&holder.transform(), false);
    frames(1);
    EXPECT_EQ(events->objectUnderPointer({3100, 1100}), &moving);
}

TEST_F(Routing, HandlersAddedOrRemovedAreSeenByTheNextPress) {
    Canvas& canvas = pixelCanvas("Canvas");
    GameObject& parent = target("Parent", canvas, {0, 0, 300, 300});
    GameObject& plain = box("Plain", *parent.getComponent<RectTransform>(), {0, 0, 100, 100}).gameObject();
    plain.addComponent<Image>();
    tap({50, 50});
    EXPECT_EQ(journal, (Journal{"Parent:down", "Parent:up", "Parent:click"})) << "bubbled to the parent";

    journal.clear();
    // The handler search for this object has already run once and found none, so a remembered
    // result must be dropped when a component is added.
    PointerLog& own = plain.addComponent<PointerLog>(journal);
    tap({50, 50});
    EXPECT_EQ(journal, (Journal{"Plain:down", "Plain:up", "Plain:click"})) << "in the same frame";

    journal.clear();
    own.setEnabled(false);
    tap({50, 50});
    EXPECT_EQ(journal.front(), "Parent:down");

    journal.clear();
    // Enabled again before it is destroyed, so being disabled cannot be the reason the handler is
    // skipped below.
    own.setEnabled(true);
    GameObject::destroy(own);
    frames(1);
    plain.addComponent<Image>();  // a new component where the old one was
    // A remembered pointer to the destroyed handler could now lead to the new image. The tap has
    // to reach the parent instead.
    tap({50, 50});
    EXPECT_EQ(journal.front(), "Parent:down");
}

TEST_F(Routing, ScriptsFindAndClickUiObjectsByPathOrName) {
    Canvas& canvas = pixelCanvas("Menu");
    RectTransform& panel = box("Buttons", canvas, {0, 0, 600, 600});
    GameObject& play = box("Play", panel, {100, 100, 200, 80}).gameObject();
    play.addComponent<Image>();
    Button& button = play.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    EXPECT_EQ(EventSystem::findUiObject("Menu/Buttons/Play"), &play);
    // A path may start at any level, so it matches the end of an object's full path and not just
    // the whole of it.
    EXPECT_EQ(EventSystem::findUiObject("Buttons/Play"), &play);
    EXPECT_EQ(EventSystem::findUiObject("Play"), &play);
    EXPECT_EQ(EventSystem::findUiObject("Menu/Nothing"), nullptr);

    EXPECT_TRUE(events->click(play));
    EXPECT_EQ(clicks, 1);

    // The cover fills the canvas and logs its events. An empty journal therefore also shows that
    // the refused click did not land on it.
    GameObject& cover = target("Cover", canvas, {0, 0, 1280, 720});
    log::Capture capture;
    EXPECT_FALSE(events->click(play));
    EXPECT_TRUE(capture.contains("'Cover' is on top"));
    EXPECT_TRUE(journal.empty()) << "a refused click sends nothing";
    cover.setActive(false);

    // The cover is already gone, so this refusal comes from the hidden parent and not from
    // something on top.
    panel.gameObject().setActive(false);
    EXPECT_EQ(EventSystem::findUiObject("Play"), nullptr) << "hidden objects are not found";
    EXPECT_FALSE(events->click(play));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ASecondEventSystemRemovesItself) {
    GameObject& second = GameObject::create("Second");
    second.addComponent<EventSystem>();
    frames(1);
    EXPECT_EQ(EventSystem::current(), events);
    // The whole object goes, not just its component, and the first event system stays current.
    EXPECT_EQ(GameObject::find("Second"), nullptr);
}

}  // namespace
}  // namespace engine
