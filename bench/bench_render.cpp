// Whole frames at 1280x720 in a real window at each quality level: a ground plate, a few hundred boxes
// and wheels and a skid line, against the same frame with nothing in it (clear, copy and swap only), and
// the scene again under a HUD-like UI of about 200 graphics (panels, sprites, 40 labels, two of them
// changing every frame) for the UI's share of the frame.
// Then a car park of 100 cars (body, cabin, nose and four wheels each: 700 parts of 4 shapes) drawn from
// shared meshes, one instanced draw per shape and pass, against the same cars where every part has a
// mesh of its own (a draw per part and pass); both draw the same triangles, which the benchmark checks.
// Needs a display (run under xvfb-run); without one it says so and exits 0.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Quality.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpritePainter.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/Display.hpp"

namespace {

using namespace engine;

std::unique_ptr<Display> openDisplay(std::string& error) {
    DisplaySettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    return Display::open(settings, error);
}

void buildCameraAndSun() {
    GameObject& camera = GameObject::create("Camera");
    camera.transform().setPosition({0, 18, -40});
    camera.transform().lookAt({0, 0, 0});
    camera.addComponent<Camera>();
    GameObject::create("Sun").addComponent<Light>().transform().setEulerAngles({50, 30, 0});
}

void buildTestScene() {
    GameObject& ground = GameObject::create("Ground");
    ground.transform().setPosition({0, -0.05f, 0});
    ground.addComponent<MeshRenderer>(meshes::box({120, 0.1f, 120}), Color{0.3f, 0.5f, 0.3f, 1});
    MeshPtr crate = meshes::box({1, 1, 1});
    MeshPtr wheel = meshes::cylinder(0.4f, 0.3f, 16);
    for (int i = 0; i < 400; ++i) {
        GameObject& object = GameObject::create(i % 4 == 0 ? "Wheel" : "Crate");
        object.transform().setPosition(
            {static_cast<float>(i % 20) * 2.5f - 24, 0.5f, static_cast<float>(i / 20) * 2.5f - 20});
        object.transform().setEulerAngles({0, static_cast<float>(i * 17 % 360), i % 4 == 0 ? 90.0f : 0.0f});
        object.addComponent<MeshRenderer>(i % 4 == 0 ? wheel : crate,
                                          Color{0.2f + (i % 7) * 0.1f, 0.3f, 0.6f, 1});
    }
    std::vector<Vec3> skid;
    for (int i = 0; i <= 200; ++i)
        skid.push_back(headingDirection(i * 1.8f) * 28.0f + Vec3{0, 0.01f, 0});
    LineRenderer& line = GameObject::create("Skid").addComponent<LineRenderer>();
    line.setPositions(skid);
    line.setWidth(0.3f);
    line.color = {0.1f, 0.1f, 0.1f, 1};
}

// A copy nobody else holds: it batches with nothing.
MeshPtr ownCopy(const MeshPtr& mesh) {
    return std::make_shared<Mesh>(mesh->positions(), mesh->normals(), mesh->indices());
}

void buildCarPark(bool shared) {
    GameObject& ground = GameObject::create("Ground");
    ground.transform().setPosition({0, -0.05f, 0});
    ground.addComponent<MeshRenderer>(meshes::box({120, 0.1f, 120}), Color{0.3f, 0.5f, 0.3f, 1});
    struct Part {
        MeshPtr mesh;
        Vec3 at;
        Vec3 angles;
    };
    const Part parts[] = {
        {meshes::box({1.8f, 0.6f, 4.2f}), {0, 0.6f, 0}, {}},
        {meshes::box({1.6f, 0.5f, 2.0f}), {0, 1.15f, -0.3f}, {}},
        {meshes::wedge({1.8f, 0.3f, 0.8f}), {0, 1.05f, 1.5f}, {}},
        {meshes::cylinder(0.35f, 0.25f, 16), {-0.95f, 0.35f, 1.3f}, {0, 0, 90}},
        {meshes::cylinder(0.35f, 0.25f, 16), {0.95f, 0.35f, 1.3f}, {0, 0, 90}},
        {meshes::cylinder(0.35f, 0.25f, 16), {-0.95f, 0.35f, -1.3f}, {0, 0, 90}},
        {meshes::cylinder(0.35f, 0.25f, 16), {0.95f, 0.35f, -1.3f}, {0, 0, 90}},
    };
    for (int i = 0; i < 100; ++i) {
        GameObject& car = GameObject::create("Car");
        car.transform().setPosition(
            {static_cast<float>(i % 10) * 5.0f - 22.5f, 0, static_cast<float>(i / 10) * 6.0f - 27.0f});
        car.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        const Color paint{0.2f + (i % 5) * 0.15f, 0.2f, 0.7f - (i % 4) * 0.1f, 1};
        for (const Part& part : parts) {
            GameObject& object = GameObject::create("Part");
            object.transform().setParent(&car.transform(), false);
            object.transform().setLocalPosition(part.at);
            object.transform().setLocalEulerAngles(part.angles);
            object.addComponent<MeshRenderer>(shared ? part.mesh : ownCopy(part.mesh), paint);
        }
    }
}

RectTransform& uiBox(Canvas& canvas, Vec2 min, Vec2 size) {
    RectTransform& rect = RectTransform::create("Box", &canvas.transform());
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setAnchoredPosition(min);
    rect.setSizeDelta(size);
    return rect;
}

SpriteHandle paintedSprite(int kind) {
    SpritePainter painter(64, 64);
    if (kind == 0) painter.fillCircle({32, 32}, 30, Color::white());
    if (kind == 1) painter.fillRing({32, 32}, 30, 22, Color::white());
    if (kind == 2) painter.fillRoundedRect({2, 2}, {62, 62}, 12, Color::white());
    return painter.toSprite("Sprite" + std::to_string(kind));
}

// 60 panels, 100 sprite images in runs of one sprite (some filled), 40 labels; the two it returns are
// for text that changes every frame.
std::vector<Text*> buildTestUi() {
    Canvas& canvas = Canvas::create("Hud");
    canvas.setReferenceResolution({1920, 1080});
    for (int i = 0; i < 60; ++i)
        uiBox(canvas, {static_cast<float>(i % 10) * 190.0f, static_cast<float>(i / 10) * 60.0f}, {180, 50})
            .gameObject()
            .addComponent<Image>(nullptr, Color{0.1f, 0.1f, 0.12f, 0.6f});
    const SpriteHandle sprites[] = {paintedSprite(0), paintedSprite(1), paintedSprite(2)};
    for (int i = 0; i < 100; ++i) {
        Image& image =
            uiBox(canvas, {static_cast<float>(i % 20) * 95.0f, 400.0f + static_cast<float>(i / 20) * 95.0f},
                  {80, 80})
                .gameObject()
                .addComponent<Image>(sprites[i / 34], Color{0.9f, 0.3f, 0.2f, 1});
        if (i % 10 == 0) {
            image.setFillMethod(FillMethod::Radial360);
            image.setFillAmount(0.7f);
        }
    }
    std::vector<Text*> changing;
    for (int i = 0; i < 40; ++i) {
        Text& label =
            uiBox(canvas, {static_cast<float>(i % 8) * 240.0f, 900.0f + static_cast<float>(i / 8) * 36.0f},
                  {230, 34})
                .gameObject()
                .addComponent<Text>("Label " + std::to_string(i) + " şöğüç");
        label.setFontSize(24);
        label.setAlignment(TextAnchor::MiddleCenter);
        if (i < 2) changing.push_back(&label);
    }
    return changing;
}

// One window for every run, opened by main.
Display* display = nullptr;

enum class Scenery { Nothing, Boxes, SharedCars, OwnMeshCars };

// Triangles of the last car park drawn, which its peer must match.
long long carParkTriangles = 0;

void frames(benchmark::State& state, Scenery scenery, bool withUi = false) {
    Quality::setLevel(static_cast<int>(state.range(0)));
    {
        Engine engine;
        display->attach(engine);
        buildCameraAndSun();
        if (scenery == Scenery::Boxes) buildTestScene();
        if (scenery == Scenery::SharedCars || scenery == Scenery::OwnMeshCars)
            buildCarPark(scenery == Scenery::SharedCars);
        std::vector<Text*> changing = withUi ? buildTestUi() : std::vector<Text*>{};
        engine.runFrame(1.0f / 60.0f);
        display->present();
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            for (Text* text : changing)
                text->setText(std::to_string(frame % 240) + " km/h");
            engine.runFrame(1.0f / 60.0f);
            display->present();
        }
        const FrameStats& stats = display->renderer().stats();
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["ui_graphics"] = stats.uiGraphics;
        state.counters["ui_draw_calls"] = stats.uiDrawCalls;
        if (scenery == Scenery::SharedCars) carParkTriangles = stats.triangles;
        if (scenery == Scenery::OwnMeshCars && stats.triangles != carParkTriangles)
            state.SkipWithError("the cars with their own meshes draw other triangles than the shared ones");
    }
}

void emptyFrame(benchmark::State& state) {
    frames(state, Scenery::Nothing);
}

void sceneFrame(benchmark::State& state) {
    frames(state, Scenery::Boxes);
}

void sceneAndUiFrame(benchmark::State& state) {
    frames(state, Scenery::Boxes, true);
}

void sharedCarsFrame(benchmark::State& state) {
    frames(state, Scenery::SharedCars);
}

void ownMeshCarsFrame(benchmark::State& state) {
    frames(state, Scenery::OwnMeshCars);
}

}  // namespace

BENCHMARK(emptyFrame)
    ->Name("empty_frame/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(sceneFrame)
    ->Name("scene_frame/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(sceneAndUiFrame)
    ->Name("scene_and_ui_frame/quality")
    ->DenseRange(1, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Each quality level's instanced cars run just before their peer, so the two see the same machine.
BENCHMARK(sharedCarsFrame)
    ->Name("car_park_instanced/quality")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ownMeshCarsFrame)
    ->Name("car_park_draw_per_part/quality")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(sharedCarsFrame)
    ->Name("car_park_instanced/quality")
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ownMeshCarsFrame)
    ->Name("car_park_draw_per_part/quality")
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    log::setEchoToStderr(false);
    std::string error;
    std::unique_ptr<Display> window = openDisplay(error);
    if (!window) {
        std::printf("bench_render: %s; run it under xvfb-run. Nothing measured.\n", error.c_str());
        return 0;
    }
    display = window.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
