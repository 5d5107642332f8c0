/*
 * Checks that a canvas which updates only what changed ends up with the same lists as one laid out
 * from scratch. A test reads the canvas once to settle it, changes some rectangles and reads it
 * again. That result is compared either with the lists after markLayoutChanged() or with corners
 * worked out from the rectangles themselves. The fixture's tree is shared by all helpers: buttons
 * 0 to 2 sit on panel 0, and 3 to 5 on panel 1, which clips them. No frame is run between a change
 * and its check, so every update has to show at the next read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "UiFixture.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/RectMask.hpp"

namespace engine {
namespace {

// What a canvas hands out, copied, so a layout after a change can be set against a full one.
struct Layout {
    std::vector<DrawItem> draws;
    std::vector<HitTarget> hits;
    // Runs parallel to hits: the bounds at an index belong to the target at the same index.
    std::vector<Rect> hitBounds;
};

Layout layoutOf(const Canvas& canvas) {
    return {canvas.graphicsInDrawOrder(), canvas.hitTargets(), canvas.hitBounds()};
}

// Updating in steps and computing from scratch round differently, so positions may differ by a
// thousandth of a pixel.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

void expectSame(const Layout& got, const Layout& full) {
    // A failed size check leaves this function at once, which keeps the loop below from reading
    // past the shorter list.
    ASSERT_EQ(got.draws.size(), full.draws.size());
    for (std::size_t i = 0; i < got.draws.size(); ++i) {
        EXPECT_EQ(got.draws[i].graphic, full.draws[i].graphic) << "draw " << i;
        for (std::size_t c = 0; c < 4; ++c)
            expectNear(got.draws[i].corners[c], full.draws[i].corners[c]);
        expectNear(got.draws[i].size, full.draws[i].size);
        EXPECT_EQ(got.draws[i].clip.has_value(), full.draws[i].clip.has_value()) << "draw " << i;
        // A clip on one side only has already failed the line above, so the bounds are read when
        // both exist.
        if (got.draws[i].clip && full.draws[i].clip) {
            expectNear(got.draws[i].clip->min(), full.draws[i].clip->min());
            expectNear(got.draws[i].clip->max(), full.draws[i].clip->max());
        }
    }
    ASSERT_EQ(got.hits.size(), full.hits.size());
    for (std::size_t i = 0; i < got.hits.size(); ++i) {
        EXPECT_EQ(got.hits[i].graphic, full.hits[i].graphic) << "hit " << i;
        EXPECT_EQ(got.hits[i].exact, full.hits[i].exact) << "hit " << i;
        expectNear(got.hitBounds[i].min(), full.hitBounds[i].min());
        expectNear(got.hitBounds[i].max(), full.hitBounds[i].max());
        // The mapping from the screen is compared only for targets not marked exact. Two mappings
        // count as equal here when they send the same sample point to the same place.
        if (!got.hits[i].exact)
            expectNear(got.hits[i].fromScreen.apply({300, 200}), full.hits[i].fromScreen.apply({300, 200}));
    }
}

// Every entry against the rectangles themselves, which work their place out from their parents alone.
void expectWhereTheRectanglesAre(const Canvas& canvas) {
    for (const DrawItem& item : canvas.graphicsInDrawOrder()) {
        const RectTransform& rect = *item.graphic->rectTransform();
        SCOPED_TRACE(rect.name());
        const std::array<Vec2, 4> corners = rect.screenCorners();
        for (std::size_t c = 0; c < 4; ++c)
            expectNear(item.corners[c], corners[c]);
    }
    for (const HitTarget& hit : canvas.hitTargets()) {
        // The probe lies a little away from the rectangle's own position. Right on it a wrong
        // rotation or scale could go unnoticed, because just the offset would matter there.
        const Vec2 probe = hit.graphic->rectTransform()->screenPosition() + Vec2{3, 4};
        if (!hit.exact)
            expectNear(hit.fromScreen.apply(probe), *hit.graphic->rectTransform()->screenToLocal(probe));
    }
}

class IncrementalLayout : public testing_support::UiFixture {
  protected:
    // Two panels, one clipping its buttons, each button an image with an icon.
    IncrementalLayout() : canvas(pixelCanvas("Menu")) {
        // The panels start at x 20 and 420. Their buttons start 10, 120 and 230 into the panel and
        // end at 330, inside its width of 360, so at first the mask cuts nothing off.
        for (int p = 0; p < 2; ++p) {
            RectTransform& panel =
                box("Panel" + std::to_string(p), canvas, {20.0f + p * 400.0f, 20, 360, 300});
            panel.gameObject().addComponent<Image>();
            if (p == 1) panel.gameObject().addComponent<RectMask>();
            panels.push_back(&panel);
            for (int b = 0; b < 3; ++b) {
                GameObject& button =
                    target("Button" + std::to_string(b), panel, {10.0f + b * 110.0f, 10, 100, 80});
                buttons.push_back(button.getComponent<RectTransform>());
                // The icon gives each button a child, so moving a button or a panel has to carry
                // along graphics further down the tree.
                box("Icon", *buttons.back(), {10, 10, 30, 30}).gameObject().addComponent<Image>();
            }
        }
    }

    // The layout after the change, then the one a full layout gives.
    void expectChangeMatchesFullLayout(const std::function<void()>& change) {
        // Settles everything still pending, so that the change is the only thing the next read has
        // to work in.
        layoutOf(canvas);
        change();
        const Layout incremental = layoutOf(canvas);
        // Marks the whole layout as changed, so the next read rebuilds every entry and serves as
        // the reference.
        RectTransform::markLayoutChanged();
        expectSame(incremental, layoutOf(canvas));
    }

    Canvas& canvas;
    std::vector<RectTransform*> panels;
    std::vector<RectTransform*> buttons;
};

TEST_F(IncrementalLayout, OneChangedRectangleGivesWhatAFullLayoutGives) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a button moves",
         [this] {
             buttons[1]->setAnchoredPosition({40, 60});
         }},
        {"a button grows",
         [this] {
             // Starting at 120 and 300 wide, the button now reaches past the panel's edge at 360,
             // so the clip matters.
             buttons[4]->setSizeDelta({300, 90});
         }},
        {"a button turns", [this] { buttons[2]->setLocalRotationZ(30.0f); }},
        {"a masking panel shrinks",
         [this] {
             // The panel now ends at 120, where button 4 starts, so buttons 4 and 5 lie wholly
             // outside the mask. The clip of every graphic under the panel has to follow.
             panels[1]->setSizeDelta({120, 100});
         }},
        {"a panel moves its buttons",
         [this] {
             panels[0]->setAnchoredPosition({200, 300});
         }},
        {"a panel and a button inside it",
         [this] {
             // The button changes before the panel above it, so one update has to handle a changed
             // rectangle inside another changed one.
             buttons[0]->setPivot({0.5f, 0.5f});
             panels[0]->setLocalScale({0.5f, 2.0f});
         }},
        {"a turned button moves",
         [this] {
             buttons[3]->setLocalRotationZ(20.0f);
             // Marks and reads the layout inside the change, so the rotation is already settled.
             // The move alone is then left for the partial update of a turned rectangle.
             RectTransform::markLayoutChanged();
             layoutOf(canvas);
             buttons[3]->setAnchoredPosition({30, 40});
         }},
        {"a button moves inside the masking panel",
         [this] {
             buttons[5]->setAnchoredPosition({250, 230});
         }},
        {"a button shrinks to nothing",
         [this] {
             // A scale of zero has no inverse, so there is no mapping from the screen back to the
             // button. The partial update must treat it just as a full one does.
             buttons[5]->setLocalScale({0, 0});
         }},
    };
    // The cases share one canvas and are not undone, so each starts from the state the previous
    // ones left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectChangeMatchesFullLayout(c.change);
    }
}

TEST_F(IncrementalLayout, MovesInARowWithoutAFullLayoutKeepEveryEntryInPlace) {
    // Buttons 1 and its icon stay turned through all the moves, so their screen mappings have to
    // be kept up to date along with their corners.
    buttons[1]->setLocalRotationZ(45.0f);
    layoutOf(canvas);
    // Panels and buttons take turns, and each update builds on the previous one. An error left by
    // one step would add up and show in a later check.
    const std::vector<std::function<void()>> moves = {
        [this] {
            panels[0]->setAnchoredPosition({60, 80});
        },
        [this] {
            buttons[1]->setAnchoredPosition({150, 30});
        },
        [this] {
            panels[0]->setAnchoredPosition({70.5f, 90.25f});
        },
        [this] {
            buttons[4]->setAnchoredPosition({20, 150});
        },
        [this] {
            panels[1]->setAnchoredPosition({500, 10});
        },
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        moves[i]();
        // Compares with the rectangles and not with a full layout, because marking everything as
        // changed here would wipe out the errors being looked for.
        expectWhereTheRectanglesAre(canvas);
    }
    RectTransform::markLayoutChanged();
    expectWhereTheRectanglesAre(canvas);
}

TEST_F(IncrementalLayout, ATapFindsAButtonWhereItMovedWithinTheFrame) {
    layoutOf(canvas);
    // Button 0 covers (30, 30) to (130, 110) on screen, and the point falls on its icon, which
    // passes the press up to the button.
    tap({60, 60});
    buttons[0]->setAnchoredPosition({10, 200});
    // The button now covers y 220 to 300, so this tap falls through to the panel. The panel has no
    // log, so nothing is added to the journal.
    tap({60, 60});
    tap({60, 250});
    EXPECT_EQ(journal, (std::vector<std::string>{"Button0:down", "Button0:up", "Button0:click",
                                                 "Button0:down", "Button0:up", "Button0:click"}))
        << "the second tap finds the panel, the third the button: no frame passed between them";
}

TEST_F(IncrementalLayout, ReparentingAndRestackingShowWithinTheFrame) {
    const std::size_t before = layoutOf(canvas).draws.size();
    // The button becomes the last child of the second panel, and its own child, the icon, is drawn
    // after it. That makes the icon the last entry of the whole canvas.
    buttons[0]->transform().setParent(&panels[1]->transform(), false);
    Layout moved = layoutOf(canvas);
    // Moving a button must neither lose nor repeat an entry, and the check also guards the back()
    // calls below.
    ASSERT_EQ(moved.draws.size(), before);
    EXPECT_EQ(moved.draws.back().graphic->gameObject().name(), "Icon")
        << "drawn last, under the second panel";
    EXPECT_TRUE(moved.draws.back().clip.has_value()) << "now clipped by that panel's mask";
    // As first sibling the second panel is drawn before the first, with its whole subtree.
    panels[1]->transform().setSiblingIndex(0);
    EXPECT_EQ(layoutOf(canvas).draws.front().graphic->gameObject().name(), "Panel1");
}

}  // namespace
}  // namespace engine
