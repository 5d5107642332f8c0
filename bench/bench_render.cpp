// Whole frames at 1280x720 in a real window at each quality level: a ground plate, a few hundred boxes
// and wheels and a skid line, against the same frame with nothing in it (clear, copy and swap only).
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

// One window for every run, opened by main.
Display* display = nullptr;

void frames(benchmark::State& state, bool withScene) {
    Quality::setLevel(static_cast<int>(state.range(0)));
    {
        Engine engine;
        display->attach(engine);
        buildCameraAndSun();
        if (withScene) buildTestScene();
        engine.runFrame(1.0f / 60.0f);
        display->present();
        for (auto _ : state) {
            engine.runFrame(1.0f / 60.0f);
            display->present();
        }
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["draw_calls"] = display->renderer().stats().drawCalls;
        state.counters["triangles"] = static_cast<double>(display->renderer().stats().triangles);
    }
}

void emptyFrame(benchmark::State& state) {
    frames(state, false);
}

void sceneFrame(benchmark::State& state) {
    frames(state, true);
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
