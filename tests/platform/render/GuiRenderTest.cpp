// Draws through the GL renderer into a real window; run under xvfb-run. Without a display every test
// here skips.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Sky.hpp"
#include "platform/window/Display.hpp"
#include "platform/window/Window.hpp"
#include "support/EngineFixture.hpp"
#include "support/ProgramRun.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace engine;

constexpr Color kSky{0.2f, 0.3f, 0.9f, 1.0f};
constexpr Color kPaint{0.9f, 0.6f, 0.2f, 1.0f};

void expectColor(Color actual, Color expected, const std::string& where) {
    constexpr float kTolerance = 3.0f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
}

// What a matte surface of `paint` shows under `light` (in linear light), below the highlights'
// roll-off: lighting works on linear values (squared colours), the screen shows their square roots.
Color shown(Color paint, float light) {
    const float gain = std::sqrt(light);
    return {paint.r * gain, paint.g * gain, paint.b * gain, 1.0f};
}

class GuiRender : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        std::string error;
        WindowSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.vsync = false;
        window = Window::open(settings, error);
        if (!window) GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
        renderer = std::make_unique<GlRenderer>(*window);
        ASSERT_TRUE(renderer->ready());
    }

    void TearDown() override {
        renderer.reset();
        window.reset();
        Quality::setLevel(Quality::kHighest);
    }

    Camera& camera(Vec3 position) {
        GameObject& object = GameObject::create("Camera");
        object.transform().setPosition(position);
        Camera& cam = object.addComponent<Camera>();
        cam.clearColor = kSky;
        return cam;
    }

    // A sun shining straight along +z: faces towards -z get all of it.
    Light& sun() {
        Light& light = GameObject::create("Sun").addComponent<Light>();
        light.intensity = 0.6f;
        light.ambient = {0.25f, 0.25f, 0.25f, 1.0f};
        return light;
    }

    MeshRenderer& box(Vec3 position, Vec3 size = Vec3::one()) {
        GameObject& object = GameObject::create("Box");
        object.transform().setPosition(position);
        return object.addComponent<MeshRenderer>(meshes::box(size), kPaint);
    }

    RgbImage frame() {
        frames(1);
        renderer->render();
        EXPECT_EQ(renderer->takeErrors(), 0);
        return renderer->captureScreen();
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

TEST_F(GuiRender, TheClearColourFillsTheCornersAndTheBoxIsShadedInTheCentre) {
    camera({0, 0, -5});
    sun();
    box({0, 0, 0});
    // Lit face on: ambient + intensity; the same at every quality level.
    const Color lit = shown(kPaint, 0.25f * 0.25f + 0.6f);
    for (int level : {1, 2, 3}) {
        Quality::setLevel(level);
        RgbImage shot = frame();
        ASSERT_EQ(shot.width, 160);
        ASSERT_EQ(shot.height, 120);
        std::string at = "quality " + std::to_string(level);
        for (auto [x, y] : {std::pair{1, 1}, {158, 1}, {1, 118}, {158, 118}})
            expectColor(shot.pixel(x, y), kSky, at + " corner");
        expectColor(shot.pixel(80, 60), lit, at + " centre");
    }
}

TEST_F(GuiRender, AFaceTurnedFromTheSunGetsAmbientLightOnly) {
    GameObject& cam = camera({0, 0, 5}).gameObject();
    cam.transform().lookAt({0, 0, 0});  // looking at the box's back, away from the sun
    sun();
    box({0, 0, 0});
    Quality::setLevel(1);
    expectColor(frame().pixel(80, 60), {kPaint.r * 0.25f, kPaint.g * 0.25f, kPaint.b * 0.25f, 1},
                "back face");
}

TEST_F(GuiRender, LeftIsLeftAndUpIsUp) {
    camera({0, 0, -5});
    box({-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f});  // +x is right on screen, so this is on the left
    box({0, 1.2f, 0}, {0.5f, 0.5f, 0.5f});
    Quality::setLevel(1);
    RgbImage shot = frame();
    auto isPaint = [&](int x, int y) { return std::abs(shot.pixel(x, y).r - kPaint.r) < 0.02f; };
    // 1.5 m across at 4.75 m, 60 degrees over 120 px: about 33 px; 1.2 m up: about 26 px.
    EXPECT_TRUE(isPaint(80 - 33, 60));
    EXPECT_FALSE(isPaint(80 + 33, 60));
    EXPECT_TRUE(isPaint(80, 60 - 26));  // rows count from the top
    EXPECT_FALSE(isPaint(80, 60 + 26));
}

TEST_F(GuiRender, TheCullingMaskHidesALayerFromOneCameraButNotTheOther) {
    Camera& left = camera({0, 0, -5});
    left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    left.cullingMask = ~(1u << 9);
    Camera& right = camera({0, 0, -5});
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.clearMode = ClearMode::Color;
    sun();
    box({0, 0, 0}).gameObject().setLayer(9);
    Quality::setLevel(1);
    RgbImage shot = frame();
    expectColor(shot.pixel(40, 60), kSky, "the camera that does not see layer 9");
    EXPECT_GT(shot.pixel(120, 60).r, 0.5f) << "the camera that does";
}

TEST_F(GuiRender, ADepthOnlyCameraDrawsOverTheOneBefore) {
    camera({0, 0, -5}).cullingMask = ~(1u << 3);
    Camera& overlay = camera({0, 0, -5});
    overlay.depth = 1.0f;
    overlay.clearMode = ClearMode::DepthOnly;
    overlay.cullingMask = 1u << 3;
    box({0, 0, 0}).gameObject().setLayer(3);
    Quality::setLevel(1);
    RgbImage shot = frame();
    expectColor(shot.pixel(1, 1), kSky, "the first camera's clear colour stays");
    expectColor(shot.pixel(80, 60), kPaint, "unlit scene: plain paint");
}

TEST_F(GuiRender, ASeeThroughColourBlendsWithWhatIsBehind) {
    camera({0, 0, -5});
    box({0, 0, 0}).color = {0.8f, 0.8f, 0.8f, 0.5f};
    Quality::setLevel(1);
    Color mixed{(0.8f + kSky.r) / 2, (0.8f + kSky.g) / 2, (0.8f + kSky.b) / 2, 1.0f};
    expectColor(frame().pixel(80, 60), mixed, "half light grey over the sky");
}

TEST_F(GuiRender, AResizedWindowIsDrawnAndCapturedWhole) {
    camera({0, 0, -5});
    box({0, 0, 0});
    SDL_SetWindowSize(window->handle(), 200, 150);
    RgbImage shot;
    // The back buffer follows the window once the server has it, as in the game's loop of pump, draw
    // and swap.
    for (int i = 0; i < 5; ++i) {
        SDL_PumpEvents();
        shot = frame();
        window->swap();
    }
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 150);
    expectColor(shot.pixel(199, 149), kSky, "the new corner");
    expectColor(shot.pixel(100, 75), kPaint, "the centre");
}

TEST_F(GuiRender, QualityLevelsSwitchBackAndForthWithoutGlErrors) {
    camera({0, 3, -8}).transform().lookAt({0, 0, 0});
    sun().transform().setEulerAngles({50, 30, 0});
    box({0, -0.5f, 0}, {20, 0.2f, 20});
    box({0, 0.5f, 0});
    for (int level : {1, 2, 3, 1, 3, 2}) {
        Quality::setLevel(level);
        RgbImage shot = frame();
        EXPECT_EQ(shot.width, 160) << "level " << level;
        EXPECT_GT(renderer->stats().drawCalls, 0);
    }
}

TEST_F(GuiRender, ABoxCastsAShadowAtQualityTwoAndThreeButNotAtOne) {
    GameObject& cam = camera({0, 10, 0}).gameObject();
    cam.transform().lookAt({0, 0, 0}, Vec3::forward());
    Light& light = sun();
    light.transform().setEulerAngles({60, 0, 0});  // from behind (-z) and above
    light.shadowStrength = 1.0f;
    box({0, -0.1f, 0}, {20, 0.2f, 20}).castShadows = false;
    box({0, 1.5f, -1.0f});
    // The ground just past the box (+z, up on screen) lies in its shadow: z = 0.4 m is 4 px up.
    Quality::setLevel(1);
    float open = frame().pixel(80, 56).r;
    for (int level : {2, 3}) {
        Quality::setLevel(level);
        EXPECT_LT(frame().pixel(80, 56).r, open * 0.7f) << "level " << level;
    }
}

// The shadow map is kept while nothing changes; a caster that moves takes its shadow along.
TEST_F(GuiRender, AShadowFollowsItsCasterAndStaysWhileNothingMoves) {
    GameObject& cam = camera({0, 10, 0}).gameObject();
    cam.transform().lookAt({0, 0, 0}, Vec3::forward());
    Light& light = sun();
    light.transform().setEulerAngles({60, 0, 0});
    light.shadowStrength = 1.0f;
    box({0, -0.1f, 0}, {20, 0.2f, 20}).castShadows = false;
    Transform& caster = box({0, 1.5f, -1.0f}).transform();
    Quality::setLevel(2);
    float shaded = frame().pixel(80, 56).r;
    EXPECT_FLOAT_EQ(frame().pixel(80, 56).r, shaded) << "a second frame of the same scene";
    caster.setPosition({4, 1.5f, -1.0f});
    float open = frame().pixel(80, 56).r;
    EXPECT_GT(open, shaded * 1.4f) << "the caster moved away";
    caster.setPosition({0, 1.5f, -1.0f});
    EXPECT_FLOAT_EQ(frame().pixel(80, 56).r, shaded) << "the caster came back";
}

TEST_F(GuiRender, FiveHundredIdenticalBoxesTakeAFewDrawCalls) {
    camera({0, 30, -25}).transform().lookAt({0, 0, 0});
    sun().transform().setEulerAngles({50, 30, 0});
    MeshPtr shared = meshes::box({0.6f, 0.6f, 0.6f});
    for (int i = 0; i < 500; ++i) {
        GameObject& object = GameObject::create("Crate");
        object.transform().setPosition(
            {static_cast<float>(i % 25) - 12.0f, 0, static_cast<float>(i / 25) - 10.0f});
        object.addComponent<MeshRenderer>(shared, kPaint);
    }
    GameObject::create("Skid").addComponent<LineRenderer>().setPositions({{-12, 0.4f, -12}, {12, 0.4f, -12}});
    for (int level : {1, 2, 3}) {
        Quality::setLevel(level);
        RgbImage shot = frame();
        EXPECT_LE(renderer->stats().drawCalls, 5) << "level " << level;
        EXPECT_GE(renderer->stats().triangles, 500 * 12);
        // One crate covers a few pixels; many do only when each instance got its own matrix.
        int painted = 0;
        for (std::size_t i = 0; i < shot.pixels.size(); i += 3)
            painted += shot.pixels[i] > 150 ? 1 : 0;
        EXPECT_GT(painted, 200) << "level " << level;
    }
}

// A box turned on the screen has stair-step edges; at quality 3 the smoothing pass blends them with
// the sky behind, and leaves flat areas as they were.
TEST_F(GuiRender, QualityThreeSmoothsEdgesAndLeavesFlatAreasAlone) {
    camera({0, 0, -5});
    box({0, 0, 0}, {2, 2, 2}).transform().setEulerAngles({0, 0, 30});
    const auto blended = [](const RgbImage& shot) {
        int count = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const float r = shot.pixel(x, y).r;
                count += r > kSky.r + 0.05f && r < kPaint.r - 0.05f ? 1 : 0;
            }
        return count;
    };
    Quality::setLevel(2);
    const RgbImage sharp = frame();
    Quality::setLevel(3);
    const RgbImage smooth = frame();
    EXPECT_LT(blended(sharp), 10) << "unsmoothed, an edge pixel is box or sky";
    EXPECT_GT(blended(smooth), 60) << "smoothed edges";
    expectColor(smooth.pixel(80, 60), kPaint, "inside the box");
    expectColor(smooth.pixel(2, 2), kSky, "the sky in the corner");
}

// Looking level at the horizon under a sun straight overhead (no glow along the horizon): the sky is
// bluer above, and a box near the fog's end has all but become the horizon behind it.
TEST_F(GuiRender, TheSkyDarkensUpwardsAndTheFogFadesTheFarBoxIntoTheHorizon) {
    camera({0, 1, 0});
    sun().transform().setEulerAngles({90, 0, 0});
    GameObject::create("Sky").addComponent<Sky>().fogDistance = 100.0f;
    box({-1, 1, 4});             // near, left of the middle
    box({6, 1, 97}, {6, 6, 6});  // far, right of the middle
    // The sky worked out at the corners of a grid (level 1) and for each pixel (level 2).
    for (int level : {1, 2}) {
        Quality::setLevel(level);
        const RgbImage shot = frame();
        const std::string at = "quality " + std::to_string(level) + ": ";
        const Color horizon = shot.pixel(20, 59), top = shot.pixel(80, 1);
        const Color far = shot.pixel(87, 59), nearBox = shot.pixel(48, 59);
        expectColor(far, horizon, at + "the far box in the fog");
        EXPECT_GT(top.b - top.r, horizon.b - horizon.r + 0.1f) << at << "the zenith is bluer";
        // Its face to the camera gets the ambient light only.
        expectColor(nearBox, shown(kPaint, 0.25f * 0.25f), at + "the near box, hardly fogged");
    }
}

// In the dark (no sun, no ambient light) only what glows or mirrors the sky shows.
TEST_F(GuiRender, EachMaterialAnswersTheLightInItsOwnWay) {
    camera({0, 0, -5});
    Light& dark = sun();
    dark.intensity = 0.0f;
    dark.ambient = Color::black();
    dark.transform().setEulerAngles({90, 0, 0});
    GameObject::create("Sky").addComponent<Sky>().fogDistance = 0.0f;
    struct Case {
        const char* what;
        Material material;
        Color color;
        float x;
        int pixelX;
    };
    const Case cases[] = {
        {"matte", Material::Matte, {0.8f, 0.8f, 0.8f, 1}, -3.0f, 18},
        {"glass", Material::Glass, {0.07f, 0.09f, 0.12f, 1}, -1.5f, 49},
        {"paint", Material::Paint, {0.8f, 0.1f, 0.1f, 1}, 0.0f, 80},
        {"chrome", Material::Chrome, {0.9f, 0.9f, 0.9f, 1}, 1.5f, 111},
        {"glow", Material::Glow, {0.6f, 0.3f, 0.1f, 1}, 3.0f, 142},
    };
    for (const Case& c : cases) {
        MeshRenderer& part = box({c.x, 0, 0});
        part.material = c.material;
        part.color = c.color;
    }
    // Shiny surfaces are lit at the corners of their triangles at level 1, for each pixel at 2.
    for (int level : {1, 2}) {
        Quality::setLevel(level);
        const RgbImage shot = frame();
        const std::string where = "quality " + std::to_string(level) + ": ";
        const auto at = [&](const Case& c) { return shot.pixel(c.pixelX, 60); };
        expectColor(at(cases[0]), Color::black(), where + "matte takes only light");
        expectColor(at(cases[4]), cases[4].color, where + "a lamp glows in its own colour");
        EXPECT_GT(at(cases[3]).r, 0.4f) << where << "chrome mirrors the sky";
        EXPECT_GT(at(cases[1]).b, 0.1f) << where << "glass mirrors a little of it";
        EXPECT_LT(at(cases[1]).b, at(cases[3]).b - 0.2f) << where << "glass less than chrome";
        EXPECT_GT(at(cases[2]).g, 0.05f) << where << "the clear coat over the paint mirrors a little";
    }
}

TEST_F(GuiRender, TheWindowsEventsReachTheEngineAndTheListeners) {
    renderer.reset();  // the display opens its own window
    window.reset();
    std::string error;
    DisplaySettings settings;
    settings.width = 160;
    settings.height = 120;
    auto display = Display::open(settings, error);
    ASSERT_TRUE(display) << error;
    display->attach(engine);
    frames(2);  // the window's own first events (shown, focus gained) come in first
    int heard = 0;
    display->events().addListener([&](const SDL_Event& e) { heard += e.type == SDL_KEYDOWN ? 1 : 0; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frames(1);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(engine.hasFocus());
    EXPECT_TRUE(engine.quitRequested());
}

using testing_support::ProgramRun;
using testing_support::runProgram;

TEST_F(GuiRender, TheProgramWritesAScreenshotOfTheDemoAndEnds) {
    renderer.reset();
    window.reset();
    testing_support::TempDir dir;
    std::filesystem::path shot = dir.path() / "shot.png";
    ProgramRun run = runProgram("--width 320 --height 180 --quality 2 --screenshot " + shot.string() +
                                " --at-frame 90 --data-dir " + dir.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << run.output;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
    // Sky at the top, ground at the bottom: a scene, not a blank.
    const stbi_uc* top = pixels;
    const stbi_uc* bottom = pixels + (static_cast<std::size_t>(h - 1) * w + w / 2) * 3;
    EXPECT_GT(top[2], top[1]);
    EXPECT_GT(bottom[1], bottom[2]);
    stbi_image_free(pixels);
}

}  // namespace
