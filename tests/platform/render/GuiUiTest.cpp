// The UI drawn over the 3D view by the GL renderer, in a real window; run under xvfb-run. Without a
// display every test here skips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/GlUiRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Quality.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpritePainter.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/Window.hpp"
#include "support/EngineFixture.hpp"
#include "support/ProgramRun.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace engine;

// Builds small UI trees in a real 160 by 120 window, renders them through the GL renderer and
// judges the captured pixels. The fixture opens the window, the renderer and a camera that clears
// to a known sky colour. Its helpers place panels and labels by pixel, and frame() renders and
// stores the screenshot that at() and inked() then read. A test therefore builds its UI, calls
// frame() and only then looks at pixels, and it must call frame() again after a change. Two tests
// also draw with a UI renderer of their own to look at its caches, and the last one runs the whole
// program and examines its screenshot file.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Color kSky{0.2f, 0.3f, 0.9f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
// Three steps of an 8-bit colour channel, so rounding on the way to the screen and back does not
// fail a match.
constexpr float kTolerance = 3.0f / 255.0f;

// Compares red, green and blue and ignores alpha. A difference equal to the tolerance still counts
// as near.
bool near(Color a, Color b, float tolerance = kTolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Holds one window and renderer per test. The screen size and the quality level are set through
// static calls and outlive the test, so SetUp and TearDown have to stay in step: whatever one
// changes, the other puts back.
class GuiRenderUi : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        std::string error;
        WindowSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.vsync = false;
        window = Window::open(settings, error);
        // Skipping here also keeps the test body from running, but GoogleTest still calls
        // TearDown, which copes because resetting an empty pointer does nothing.
        if (!window) GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
        renderer = std::make_unique<GlRenderer>(*window);
        ASSERT_TRUE(renderer->ready());
        Quality::setLevel(1);
        // Canvases are laid out against this size, so it has to match the window for UI units and
        // captured pixels to agree.
        Canvas::setScreenSize({kWidth, kHeight});
        GameObject& camera = GameObject::create("Camera");
        camera.transform().setPosition({0, 0, -5});
        camera.addComponent<Camera>().clearColor = kSky;
    }

    void TearDown() override {
        // The renderer was built on *window, so it is destroyed while that window still exists.
        renderer.reset();
        window.reset();
        Canvas::setScreenSize(Canvas::kDefaultScreenSize);
        Quality::setLevel(Quality::kHighest);
    }

    // A canvas whose units are the window's pixels.
    static Canvas& canvas(int sortOrder = 0) {
        Canvas& c = Canvas::create("Canvas", sortOrder);
        // The reference resolution equals the screen size given in SetUp, which makes one canvas
        // unit one pixel.
        c.setReferenceResolution({kWidth, kHeight});
        return c;
    }

    // A rectangle placed by its lower-left corner, in pixels.
    static RectTransform& box(Component& parent, Rect r) {
        RectTransform& rect = RectTransform::create("Box", &parent.transform());
        // With both anchors on the parent's lower-left corner, the size delta is the full size and
        // the position is an offset from that corner. Under a parent at x 40, a box at x -30
        // starts at window x 10.
        rect.setAnchors({0, 0}, {0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(r.min());
        rect.setSizeDelta(r.size());
        return rect;
    }

    // Without a sprite the panel is a plain rectangle of the colour; with one, the colour tints
    // the sprite.
    static Image& panel(Component& parent, Rect r, Color color, SpriteHandle sprite = nullptr) {
        return box(parent, r).gameObject().addComponent<Image>(std::move(sprite), color);
    }

    static Text& label(Component& parent, Rect r, std::string text, int size, TextAnchor anchor) {
        Text& t = box(parent, r).gameObject().addComponent<Text>(std::move(text));
        t.setFontSize(size);
        t.setAlignment(anchor);
        t.setColor(Color::white());
        return t;
    }

    // Runs one engine frame before rendering, so changes made since the last call are taken in,
    // and fails the test on any GL error. The capture is kept in shot as well as returned, and
    // most tests use just the kept one.
    RgbImage frame() {
        frames(1);
        renderer->render();
        EXPECT_EQ(renderer->takeErrors(), 0);
        shot = renderer->captureScreen();
        return shot;
    }

    // The pixel at a point of the UI (origin bottom-left).
    Color at(int x, int y) const { return shot.pixel(x, kHeight - 1 - y); }

    // Pixels in the UI rectangle [x0, x1) x [y0, y1) that are not the sky.
    int inked(int x0, int y0, int x1, int y1) const {
        // The bounds are clamped to the window, so a rectangle partly outside it is cut and an
        // empty one gives 0. The tolerance of 8 steps is wider than the default, so very faint
        // blends over the sky do not count as ink.
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x)
                count += near(at(x, y), kSky, 8.0f / 255.0f) ? 0 : 1;
        return count;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    RgbImage shot;
};

TEST_F(GuiRenderUi, ARedPanelCoversItsRectangleOverTheClearColour) {
    // The panel spans x 60 to 100 and y 40 to 80. The sky samples at x 58 and y 82 stay a pixel or
    // more clear of its edges.
    panel(canvas(), {60, 40, 40, 40}, kRed);
    frame();
    EXPECT_TRUE(near(at(80, 60), kRed)) << describe(at(80, 60));
    EXPECT_TRUE(near(at(61, 41), kRed)) << "inside its lower-left corner";
    EXPECT_TRUE(near(at(58, 60), kSky)) << "left of it";
    EXPECT_TRUE(near(at(80, 82), kSky)) << "above it";
    EXPECT_EQ(renderer->stats().uiGraphics, 1);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1);
}

TEST_F(GuiRenderUi, ATintedSpriteShowsItsShapeWithoutDarkEdges) {
    // A small sprite stretched large: the filtering across its soft edge is in plain view.
    SpritePainter painter(16, 16);
    // The 16-pixel sprite is drawn 80 wide, 5 screen pixels to each of its own. The circle's left
    // edge, 1 pixel into the sprite, lands near x 45, inside the columns scanned below.
    painter.fillCircle({8, 8}, 7, Color::white());
    panel(canvas(), {40, 20, 80, 80}, kBlue, painter.toSprite("Dot"));
    frame();
    EXPECT_TRUE(near(at(80, 60), kBlue)) << describe(at(80, 60));
    EXPECT_TRUE(near(at(42, 22), kSky)) << "the transparent corner of the sprite";
    // Across the edge every channel stays between sky and blue; straight alpha filtered would dip.
    for (int x = 40; x < 80; ++x) {
        // From sky to blue, red falls from 0.2 to 0, green from 0.3 to 0, and blue rises from 0.9
        // to 1. A blue value under 0.9 therefore cannot be a mix of the two.
        Color c = at(x, 60);
        EXPECT_GE(c.r, -kTolerance) << x;
        EXPECT_LE(c.r, kSky.r + kTolerance) << x;
        EXPECT_GE(c.g, -kTolerance) << x;
        EXPECT_LE(c.g, kSky.g + kTolerance) << x;
        EXPECT_GE(c.b, kSky.b - kTolerance) << "darker than both at x " << x << ": " << describe(c);
    }
}

struct FillCase {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
};

// Uses fillCovers() as the reference for the drawing: every sampled pixel away from the fill's
// edge must be red where it says covered and sky where it does not.
TEST_F(GuiRenderUi, FillsShowExactlyWhatFillCoversSays) {
    const FillCase cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.5f},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.3f},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.25f},
        {FillMethod::Radial360, FillOrigin::Top, false, 0.6f},
        {FillMethod::Radial360, FillOrigin::Left, true, 0.25f},
        {FillMethod::Radial360, FillOrigin::Right, false, 0.8f},
    };
    Canvas& ui = canvas();
    Image& image = panel(ui, {40, 20, 80, 80}, kRed);
    for (const FillCase& c : cases) {
        // One image serves all cases, so all four settings are assigned each time and nothing
        // carries over from the case before.
        image.setFillMethod(c.method);
        image.setFillOrigin(c.origin);
        image.setFillClockwise(c.clockwise);
        image.setFillAmount(c.amount);
        frame();
        std::string which = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                            std::to_string(static_cast<int>(c.origin)) + " amount " +
                            std::to_string(c.amount);
        int wrong = 0, checked = 0;
        // Every third pixel in both directions gives 27 by 27, or 729 samples. More than 500 must
        // survive the edge test below, so a case cannot pass by skipping nearly everything.
        for (int y = 20; y < 100; y += 3)
            for (int x = 40; x < 120; x += 3) {
                auto covers = [&](float dx, float dy) {
                    // Turns a pixel's centre, moved by dx and dy pixels, into a fraction of the 80
                    // by 80 rectangle at (40, 20). Pixel x 79 with no offset gives (79.5 - 40) /
                    // 80, about 0.494.
                    return image.fillCovers({(x + 0.5f + dx - 40) / 80, (y + 0.5f + dy - 20) / 80});
                };
                bool shown = covers(0, 0);
                // Pixels on the fill's edge may go either way.
                if (covers(-1.5f, 0) != shown || covers(1.5f, 0) != shown || covers(0, -1.5f) != shown ||
                    covers(0, 1.5f) != shown)
                    continue;
                ++checked;
                wrong += near(at(x, y), shown ? kRed : kSky) ? 0 : 1;
            }
        EXPECT_GT(checked, 500) << which;
        EXPECT_EQ(wrong, 0) << which;
    }
}

TEST_F(GuiRenderUi, HalfGroupAlphaBlendsHalfway) {
    Canvas& ui = canvas();
    RectTransform& group = RectTransform::create("Group", &ui.transform());
    // Stretched over the whole canvas with no size delta, the group shares the canvas's lower-left
    // corner, so the panel's numbers inside it are still window pixels.
    group.setAnchors({0, 0}, {1, 1});
    group.setSizeDelta({0, 0});
    group.gameObject().addComponent<CanvasGroup>().setAlpha(0.5f);
    panel(group, {60, 40, 40, 40}, kRed);
    frame();
    // Half red and half sky comes to (0.6, 0.15, 0.45). The check allows one step more than usual
    // for the rounding of the blend.
    Color half{(kRed.r + kSky.r) / 2, (kRed.g + kSky.g) / 2, (kRed.b + kSky.b) / 2, 1};
    EXPECT_TRUE(near(at(80, 60), half, 4.0f / 255.0f)) << describe(at(80, 60));
}

TEST_F(GuiRenderUi, TheUiDrawsOverTheSceneAndCanvasesStackBySortOrder) {
    GameObject::create("Box").addComponent<MeshRenderer>(meshes::box({2, 2, 2}), Color{0.9f, 0.6f, 0.2f, 1});
    // The blue panel lies wholly within the red one, so the centre pixel tells which canvas was
    // drawn last, while (62, 42) is covered by red alone.
    panel(canvas(5), {70, 50, 20, 20}, kBlue);  // higher sort order, made first: still on top
    panel(canvas(0), {60, 40, 40, 40}, kRed);
    frame();
    EXPECT_TRUE(near(at(80, 60), kBlue)) << describe(at(80, 60));
    EXPECT_TRUE(near(at(62, 42), kRed)) << "the lower canvas over the box";
    // The sky's green is 0.3, so a value above 0.4 has to come from the box.
    EXPECT_GT(at(55, 60).g, 0.4f) << "the box, lit or not, where no UI is";
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1) << "plain panels in a row share a draw";
}

TEST_F(GuiRenderUi, AMaskClipsItsChildrenAndTheirTextWithoutBreakingTheBatch) {
    // The mask spans x 40 to 120 and y 20 to 100. Its children are placed from its lower-left
    // corner, so 40 and 20 are added to their coordinates.
    RectTransform& view = box(canvas(), {40, 20, 80, 80});
    view.gameObject().addComponent<RectMask>();
    panel(view, {-30, 20, 60, 40}, kRed);                                 // x 10..70: across the left edge
    panel(view, {90, 20, 20, 20}, kBlue);                                 // x 130..150: wholly outside
    label(view, {40, 0, 120, 40}, "HHHHHH", 20, TextAnchor::MiddleLeft);  // from x 80, past x 120
    frame();
    EXPECT_TRUE(near(at(40, 60), kRed)) << describe(at(40, 60));
    // The red panel's last pixel at the upper right, well inside the mask: clipping must not eat
    // into the edges that need no cut.
    EXPECT_TRUE(near(at(69, 79), kRed)) << describe(at(69, 79));
    EXPECT_EQ(inked(0, 0, 40, kHeight), 0) << "the red panel's part left of the mask";
    EXPECT_GT(inked(80, 20, 120, 60), 20) << "the label inside the mask";
    EXPECT_EQ(inked(120, 0, kWidth, kHeight), 0) << "the label's end and the blue panel";
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1) << "clipped panels and labels still share a draw";
}

TEST_F(GuiRenderUi, ASlicedPanelKeepsItsCornersRoundWhenStretched) {
    SpritePainter painter(64, 64);
    painter.fillRoundedRect({0, 0}, {64, 64}, 16, Color::white());
    // The borders equal the corner radius, so each round lies wholly in a corner part and the
    // stretched parts hold straight edges.
    const SpriteHandle rounded = painter.toSprite("Rounded", {16, 16, 16, 16});
    Image& image = panel(canvas(), {10, 30, 140, 60}, kRed, rounded);  // x 10..150, y 30..90
    struct Spot {
        int x, y;
        bool filled;
        const char* what;
    };
    // The lower-left round has its centre at (26, 46) and a radius of 16. The centre of pixel (12,
    // 32) is about 19 away and stays sky; that of (17, 37) is about 12 away and is filled.
    const Spot spots[] = {
        {10, 30, false, "the lower-left corner pixel"},
        {12, 32, false, "outside the lower-left round"},
        {149, 89, false, "the upper-right corner pixel"},
        {147, 32, false, "outside the lower-right round"},
        {17, 37, true, "inside the lower-left round"},
        {22, 31, true, "the bottom edge, near the round"},
        {26, 31, true, "the bottom edge, straight from the round on"},
        {10, 60, true, "the middle of the left edge"},
        {80, 30, true, "the middle of the bottom edge"},
        {80, 60, true, "the centre"},
        {134, 88, true, "the top edge, straight up to the round"},
    };
    auto check = [&](const char* type) {
        frame();
        for (const Spot& s : spots)
            EXPECT_TRUE(near(at(s.x, s.y), s.filled ? kRed : kSky))
                << type << ": " << s.what << " " << describe(at(s.x, s.y));
    };
    check("sliced");
    EXPECT_EQ(renderer->stats().uiDrawCalls, 1) << "the nine parts are one draw";
    // Stretched whole, the 16-pixel corner becomes 35 wide and 15 high. Pixel (22, 31), filled a
    // moment ago, now falls outside that flatter curve, which shows that slicing made the
    // difference.
    image.setType(Image::Type::Simple);
    frame();
    EXPECT_TRUE(near(at(22, 31), kSky)) << "stretched whole, the round runs long and flat";
}

TEST_F(GuiRenderUi, TurkishTextInksItsRectangleAndNothingOutside) {
    Canvas& ui = canvas();
    Rect r{10, 40, 140, 40};
    label(ui, r, "İĞÜŞÖÇ ığüşöç", 16, TextAnchor::MiddleCenter);
    frame();
    // Counts the label's rectangle alone; taking it from the count of the whole window leaves the
    // ink outside. The last check looks at the left half, where the capitals begin.
    int inside = inked(10, 40, 150, 80);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(inked(0, 0, kWidth, kHeight) - inside, 0) << "ink outside the label's rectangle";
    // Dots and breves above the capitals: ink in the top quarter of the line, not only the body.
    EXPECT_GT(inked(10, 68, 80, 80), 5);
}

TEST_F(GuiRenderUi, LabelsAlignInTheirRectangleAndWrapAtWords) {
    Canvas& ui = canvas();
    label(ui, {0, 60, 160, 60}, "ab", 14, TextAnchor::UpperLeft);
    label(ui, {0, 0, 160, 60}, "ab", 14, TextAnchor::LowerRight);
    frame();
    // Each label fills one half of the window, split at y 60, so ink in a half belongs to its own
    // label. The empty regions rule out text drawn towards the opposite side.
    EXPECT_GT(inked(0, 100, 30, 120), 10) << "upper left";
    EXPECT_EQ(inked(30, 60, 160, 120), 0) << "nothing else in the upper half";
    EXPECT_GT(inked(130, 0, 160, 20), 10) << "lower right";
    EXPECT_EQ(inked(0, 0, 130, 60), 0) << "nothing else in the lower half";
}

TEST_F(GuiRenderUi, ALongLabelWrapsOntoLinesInsideItsWidth) {
    label(canvas(), {30, 10, 60, 100}, "one two three four five six", 14, TextAnchor::UpperLeft);
    frame();
    EXPECT_EQ(inked(0, 0, 30, kHeight) + inked(90, 0, kWidth, kHeight), 0) << "ink beside the rectangle";
    // Rows with ink come in separate bands, one per line.
    int bands = 0;
    bool inBand = false;
    for (int y = kHeight - 1; y >= 0; --y) {
        // Looks at one pixel row at a time from the top. A band is counted where an inked row
        // follows an empty one, so ink, ink, blank, ink makes two.
        bool row = inked(30, y, 90, y + 1) > 0;
        bands += row && !inBand ? 1 : 0;
        inBand = row;
    }
    EXPECT_GE(bands, 3);
}

TEST_F(GuiRenderUi, ARotatedLabelTurnsWithItsRectangle) {
    RectTransform& rect = box(canvas(), {30, 50, 100, 20});
    // Moving the pivot to the centre changes what the position refers to, so it is set again to
    // (80, 60), the centre of the same box. The quarter turn then makes the 100 by 20 box stand at
    // x 70 to 90.
    rect.setPivot({0.5f, 0.5f});
    rect.setAnchoredPosition({80, 60});
    rect.setLocalRotationZ(90.0f);
    Text& text = rect.gameObject().addComponent<Text>("HHHHHHH");
    text.setFontSize(14);
    text.setAlignment(TextAnchor::MiddleCenter);
    text.setColor(Color::white());
    frame();
    EXPECT_GT(inked(70, 20, 90, 100), 40) << "a standing column";
    EXPECT_EQ(inked(0, 0, 65, kHeight) + inked(95, 0, kWidth, kHeight), 0) << "nothing across";
}

TEST_F(GuiRenderUi, AFullGlyphAtlasStartsOverAndKeepsTheFrameDrawing) {
    Canvas& ui = canvas();
    label(ui, {0, 0, 80, 40}, "ok", 20, TextAnchor::MiddleCenter);
    // Characters at 300 px: far more than one atlas holds, off to the side of the window.
    label(ui, {200, 0, 4000, 400}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 300, TextAnchor::UpperLeft);
    // Drawn twice because the atlas carries over between frames: the small label has to show both
    // when the atlas first overflows and when the next frame starts from what was left.
    for (int i = 0; i < 2; ++i) {
        frame();
        EXPECT_GT(inked(0, 0, 80, 40), 20) << "frame " << i;
    }
    // A separate renderer begins with an empty atlas, so its count reflects a single draw. The two
    // labels use 28 different characters; fewer than 26 held means they did not all fit together.
    GlUiRenderer own;
    own.draw(UiFrame::collect(), kWidth, kHeight);
    EXPECT_LT(own.atlas().glyphCount(), 26u) << "the atlas did fill up";
    EXPECT_GE(own.atlas().glyphCount(), 2u) << "the first label's characters made it in";
}

TEST_F(GuiRenderUi, ASpritesTextureGoesWithTheSprite) {
    // A local of the test body, so it is destroyed before TearDown closes the window it draws in.
    GlUiRenderer ui;
    Canvas& c = canvas();
    SpritePainter painter(8, 8);
    painter.fillCircle({4, 4}, 3, Color::white());
    Image& image = panel(c, {0, 0, 20, 20}, kRed, painter.toSprite("Dot"));
    frames(1);
    ui.draw(UiFrame::collect(), kWidth, kHeight);
    EXPECT_EQ(ui.sprites().size(), 1u);
    // The test kept no handle to the sprite, so this lets go of the image's hold on it. The
    // texture leaves the cache at the next draw, not at this call.
    image.setSprite(nullptr);
    ui.draw(UiFrame::collect(), kWidth, kHeight);
    EXPECT_EQ(ui.sprites().size(), 0u);
}

TEST_F(GuiRenderUi, TheProgramsFirstFramesShowTheLoadingScreen) {
    // The fixture's own window is closed before the program opens one.
    renderer.reset();
    window.reset();
    testing_support::TempDir dir;
    std::filesystem::path file = dir.path() / "loading.png";
    testing_support::ProgramRun run =
        testing_support::runProgram("--width 640 --height 360 --screenshot " + file.string() +
                                    " --at-frame 10 --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, which is why pixel() steps by 3. Rows run
    // from the top down here, unlike in at().
    stbi_uc* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    auto pixel = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * w + x) * 3; };
    auto count = [&](int x0, int y0, int x1, int y1, auto&& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += test(pixel(x, y)) ? 1 : 0;
        return n;
    };
    // The regions below are fixed coordinates read without a bounds check, so another image size
    // has to stop the test first.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    auto sum = [](const stbi_uc* p) { return p[0] + p[1] + p[2]; };
    // The corner pixel stands for the background, and lighter() measures against it instead of a
    // fixed brightness.
    const int background = sum(pixel(5, 5));
    auto reddish = [](const stbi_uc* p) { return p[0] > p[1] + 12 && p[0] > p[2] + 12; };
    auto lighter = [&](const stbi_uc* p) { return sum(p) > background + 20; };
    EXPECT_LT(background, 90) << "a dark background";
    // The ring around (0.5, 0.45 from the top), 140 of 1080 units across: about 47 px here.
    EXPECT_GT(count(290, 135, 350, 195, reddish), 60) << "the ring";
    EXPECT_EQ(count(310, 155, 330, 175, reddish), 0) << "the ring's hole";
    EXPECT_GT(count(300, 155, 340, 175, lighter), 10) << "the percentage";
    // The strip is 280 by 4, or 1120 pixels, so a little under half of it must be lighter than the
    // background.
    EXPECT_GT(count(180, 250, 460, 254, lighter), 500) << "the bar";
    stbi_image_free(pixels);
}

}  // namespace
