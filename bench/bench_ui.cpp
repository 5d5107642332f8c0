// Routing a tap (down, up, click) through a canvas of 500 graphics, against a plain loop that hit-tests
// the same 500 screen rectangles and against the canvas's own hit test.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/GraphicRaycaster.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {

using namespace engine;

constexpr int kPanels = 20;          // 4 columns x 5 rows
constexpr int kButtonsPerPanel = 8;  // each with an icon and a label: 20 x (1 + 8 x 3) = 500 graphics
// Labels of two buttons in panels in the middle of the tree; taps alternate between them so no run
// reuses the previous one's hit test.
const Vec2 kTaps[2] = {{700.0f, 380.0f}, {440.0f, 310.0f}};

RectTransform& place(std::string name, Transform& parent, Rect r) {
    RectTransform& rect = RectTransform::create(std::move(name), &parent);
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(r.min());
    rect.setSizeDelta(r.size());
    return rect;
}

// A menu-like tree: panels of buttons, each button an image with an icon and a label.
Canvas& buildMenu(int& clicks) {
    Canvas& canvas = Canvas::create("Menu");
    canvas.setReferenceResolution({1280, 720});
    for (int p = 0; p < kPanels; ++p) {
        const Rect panelRect{20.0f + (p % 4) * 315.0f, 10.0f + (p / 4) * 142.0f, 300.0f, 132.0f};
        RectTransform& panel = place("Panel" + std::to_string(p), canvas.transform(), panelRect);
        panel.gameObject().addComponent<Image>();
        for (int b = 0; b < kButtonsPerPanel; ++b) {
            const Rect buttonRect{6.0f + (b % 4) * 73.0f, 6.0f + (b / 4) * 63.0f, 70.0f, 58.0f};
            RectTransform& button = place("Button" + std::to_string(b), panel.transform(), buttonRect);
            button.gameObject().addComponent<Image>();
            button.gameObject().addComponent<Button>().onClick.addListener([&clicks] { ++clicks; });
            place("Icon", button.transform(), {4, 20, 34, 34}).gameObject().addComponent<Image>();
            place("Label", button.transform(), {4, 2, 62, 16}).gameObject().addComponent<Text>("Item");
        }
    }
    return canvas;
}

struct ScreenRect {
    float x, y, width, height;
    int id;
};

int topmostHit(const std::vector<ScreenRect>& rects, Vec2 p) {
    for (std::size_t i = rects.size(); i-- > 0;) {
        const ScreenRect& r = rects[i];
        if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) return r.id;
    }
    return -1;
}

std::vector<ScreenRect> flatRects() {
    log::setEchoToStderr(false);
    Engine engine;
    int clicks = 0;
    Canvas& canvas = buildMenu(clicks);
    std::vector<ScreenRect> rects;
    for (const DrawItem& item : canvas.graphicsInDrawOrder()) {
        const Rect r = item.graphic->getComponent<RectTransform>()->screenRect();
        rects.push_back({r.x, r.y, r.width, r.height, static_cast<int>(rects.size())});
    }
    return rects;
}

void flatHitTest(benchmark::State& state) {
    const std::vector<ScreenRect> rects = flatRects();
    int tap = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(topmostHit(rects, kTaps[tap]));
        tap ^= 1;
    }
    state.counters["rects"] = static_cast<double>(rects.size());
}

// What a minimal hand-written tap needs: a hit test at press and at release, and a comparison.
void flatPressRelease(benchmark::State& state) {
    const std::vector<ScreenRect> rects = flatRects();
    int clicks = 0;
    int tap = 0;
    for (auto _ : state) {
        const int pressed = topmostHit(rects, kTaps[tap]);
        benchmark::DoNotOptimize(pressed);
        const int released = topmostHit(rects, kTaps[tap]);
        if (pressed >= 0 && pressed == released) ++clicks;
        benchmark::DoNotOptimize(clicks);
        tap ^= 1;
    }
}

enum class Change { None, Everything, OneElement };

// The element that moves: the first button of the first panel (its image, icon and label).
RectTransform& firstButton() {
    return *GameObject::find("Panel0")->transform().child(0)->gameObject().getComponent<RectTransform>();
}

// With a change, the UI changes before every tap: all of it (the whole screen layout is rebuilt) or
// one element that moves, as in the first tap of a frame after an animation of it.
void routeTap(benchmark::State& state, Change change) {
    log::setEchoToStderr(false);
    Engine engine;
    EventSystem& events = GameObject::create("EventSystem").addComponent<EventSystem>();
    int clicks = 0;
    Canvas& canvas = buildMenu(clicks);
    engine.runFrame(1.0f / 60.0f);
    RectTransform& moving = firstButton();
    int tap = 0;
    for (auto _ : state) {
        if (change == Change::Everything) RectTransform::markLayoutChanged();
        if (change == Change::OneElement) moving.setAnchoredPosition({6.0f + static_cast<float>(tap), 6.0f});
        events.injectPointerDown(0, kTaps[tap]);
        events.injectPointerUp(0, kTaps[tap]);
        tap ^= 1;
    }
    state.counters["graphics"] = static_cast<double>(canvas.graphicsInDrawOrder().size());
    state.counters["clicked"] = clicks == static_cast<int>(state.iterations()) ? 1 : 0;
}

// The layout part of the tap above alone: the element moves and the canvas brings its hit targets up to
// date, with no pointer routed.
void layOutOneMovedElement(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine;
    int clicks = 0;
    Canvas& canvas = buildMenu(clicks);
    engine.runFrame(1.0f / 60.0f);
    RectTransform& moving = firstButton();
    int tap = 0;
    for (auto _ : state) {
        moving.setAnchoredPosition({6.0f + static_cast<float>(tap), 6.0f});
        benchmark::DoNotOptimize(canvas.hitBounds().data());
        tap ^= 1;
    }
}

// The canvas's own hit test alone, for the same taps: the loop that the routed taps run inside, placed
// where they run it. The plain loop above sits elsewhere in the program, and where a short loop sits
// moves its speed by a third on this machine; against this one the cost of routing and of laying out
// again shows whatever the placement.
void canvasHitTest(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine;
    int clicks = 0;
    Canvas& canvas = buildMenu(clicks);
    engine.runFrame(1.0f / 60.0f);
    const GraphicRaycaster& raycaster = *canvas.getComponent<GraphicRaycaster>();
    int tap = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += raycaster.raycast(kTaps[tap]) != nullptr;
        tap ^= 1;
    }
    state.counters["hit"] = hits == static_cast<int>(state.iterations()) ? 1 : 0;
}

}  // namespace

BENCHMARK(flatHitTest)->Name("flat_hit_test/500");
BENCHMARK(flatPressRelease)->Name("flat_press_release/500");
BENCHMARK(canvasHitTest)->Name("ui_hit_test/500");
BENCHMARK_CAPTURE(routeTap, warm, Change::None)->Name("ui_route_tap/500");
BENCHMARK_CAPTURE(routeTap, changed, Change::Everything)->Name("ui_route_tap_after_ui_change/500");
BENCHMARK_CAPTURE(routeTap, moved, Change::OneElement)->Name("ui_route_tap_after_one_element_moves/500");
BENCHMARK(layOutOneMovedElement)->Name("ui_layout_after_one_element_moves/500");
