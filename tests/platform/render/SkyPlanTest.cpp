// What the renderer plans for the sky, the fog and the materials, before any backend draws it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/NullRenderer.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Sky.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace engine;

// Keeps the last frame's plan.
class PlanRecorder : public NullRenderer {
  public:
    // The same size as in the aspect ratio used by the field of view test below.
    PlanRecorder() : NullRenderer(320, 200) {}
    FramePlan plan;

  protected:
    // Copies the frame, because the test reads it after rendering is over, then hands it on so
    // that the null renderer still does its own part.
    void draw(const FramePlan& frame) override {
        plan = frame;
        NullRenderer::draw(frame);
    }
};

class SkyPlanTest : public testing_support::EngineFixture {
  protected:
    // The fog cases change the global quality level, which would otherwise carry over into later
    // tests.
    ~SkyPlanTest() override { Quality::setLevel(Quality::kHighest); }

    Camera& camera() {
        GameObject& object = GameObject::create("Camera");
        object.transform().setPosition({0, 2, 0});
        return object.addComponent<Camera>();
    }

    // Returns a reference into the recorder, which the next call overwrites. A test that compares
    // two plans must copy what it needs from the first.
    const FramePlan& plan() {
        frames(1);
        renderer.render();
        return renderer.plan;
    }

    PlanRecorder renderer;
};

// Compares each axis on its own, so a failure shows which one is off; the text tells apart several
// calls in one test.
void expectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Each batch is drawn in one material; copies of a mesh in another one make a batch of their own.
TEST_F(SkyPlanTest, CopiesOfAMeshBatchByMaterial) {
    camera();
    MeshPtr shape = meshes::box({1, 1, 1});
    // Paint comes back after Glass on purpose: the third part must join the first one's batch,
    // giving Paint with two copies, then Glass and Matte with one each.
    const Material materials[] = {Material::Paint, Material::Glass, Material::Paint, Material::Matte};
    for (int i = 0; i < 4; ++i) {
        GameObject& object = GameObject::create("Part");
        object.transform().setPosition({static_cast<float>(i) - 1.5f, 2, 8});
        object.addComponent<MeshRenderer>(shape).material = materials[i];
    }
    const FramePlan& frame = plan();
    // The size is asserted before indexing, here and for the batches, so a wrong count ends the
    // test instead of reading past the end.
    ASSERT_EQ(frame.views.size(), 1u);
    const auto& batches = frame.views[0].batches;
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].material, Material::Paint);
    EXPECT_EQ(batches[0].instances.size(), 2u);
    EXPECT_EQ(batches[1].material, Material::Glass);
    EXPECT_EQ(batches[2].material, Material::Matte);
}

// The sky shows behind views that clear to a colour and see in perspective (not a map's); the fog ends
// at the sky's distance or nearer, where the view itself ends.
TEST_F(SkyPlanTest, TheSkyFillsPerspectiveViewsAndTheFogEndsWhereTheViewDoes) {
    // The first fields set up the scene, the last two are what its one view should get: whether
    // the sky shows and where the fog ends, 0 meaning no fog.
    struct Case {
        const char* what;
        bool withSky;
        float fogDistance;
        int quality;
        float farClip;
        bool orthographic;
        ClearMode clear;
        bool sky;
        float fog;
    };
    // The fog's end is the least of the sky's distance, the level's draw distance and the camera's
    // far clip: 600 with a clip of 1000, but 100 with a clip of 100. Sky and fog are decided
    // apart, as the view drawn over another shows: it has no sky but keeps its fog at 600.
    const Case cases[] = {
        {"an outdoor view", true, 600, 3, 1000, false, ClearMode::Color, true, 600},
        {"the short draw distance of the fast level", true, 600, 1, 1000, false, ClearMode::Color, true,
         Quality::of(1).drawDistance},
        {"a camera that sees less far than the fog", true, 600, 3, 100, false, ClearMode::Color, true, 100},
        {"a map's view from above", true, 600, 3, 1000, true, ClearMode::Color, false, 0},
        {"a view drawn over another", true, 600, 3, 1000, false, ClearMode::DepthOnly, false, 600},
        {"a sky without fog", true, 0, 3, 1000, false, ClearMode::Color, true, 0},
        {"no sky at all", false, 600, 3, 1000, false, ClearMode::Color, false, 0},
    };
    for (const Case& c : cases) {
        Camera& cam = camera();
        cam.farClip = c.farClip;
        cam.orthographic = c.orthographic;
        cam.clearMode = c.clear;
        // Stays null in the case without a sky, so the clean-up below knows there is nothing to
        // destroy.
        GameObject* sky = nullptr;
        if (c.withSky) {
            sky = &GameObject::create("Sky");
            sky->addComponent<Sky>().fogDistance = c.fogDistance;
        }
        Quality::setLevel(c.quality);
        const FramePlan& frame = plan();
        ASSERT_EQ(frame.views.size(), 1u) << c.what;
        EXPECT_EQ(frame.views[0].sky, c.sky) << c.what;
        EXPECT_FLOAT_EQ(frame.views[0].fogDistance, c.fog) << c.what;
        // Tells whether the scene has a sky, even where the view does not show it, as on the map.
        EXPECT_EQ(frame.sky.present, c.withSky) << c.what;
        GameObject::destroy(cam.gameObject());
        if (sky) GameObject::destroy(*sky);
        // Lets the camera and sky go before the next case adds its own; a camera left over would
        // make two views and fail the assert above.
        frames(1);
    }
}

TEST_F(SkyPlanTest, OutdoorsTheGlowIsTheSunAndInAStudioItIsOverhead) {
    camera();
    Light& sun = GameObject::create("Sun").addComponent<Light>();
    sun.transform().setEulerAngles({45, 60, 0});
    Sky& sky = GameObject::create("Sky").addComponent<Sky>();
    // Copied, since the second plan() below overwrites the recorder's frame.
    const SkyPlan outdoor = plan().sky;
    // A light's direction runs from the sun into the scene, so the way to the sun is its negative.
    expectNear(outdoor.glowDirection, -sun.direction().normalized(), "towards the sun");
    // The sky's colours are converted to linear light in the plan, so comparing with the raw table
    // would fail.
    expectNear(outdoor.zenith, linearLight(Sky::colorsOf(SkyKind::Outdoor).zenith), "zenith in linear light");
    EXPECT_GT(outdoor.disc.x, 0.0f) << "the sun's disc";
    // The sun stays in the scene; changing the kind alone must move the glow overhead and put out
    // the disc.
    sky.kind = SkyKind::Studio;
    const SkyPlan studio = plan().sky;
    expectNear(studio.glowDirection, Vec3::up(), "the studio's light overhead");
    EXPECT_EQ(studio.disc.x + studio.disc.y + studio.disc.z, 0.0f) << "no sun indoors";
}

// The sky is drawn from the rays through the view's edges: they must open as wide as the view.
TEST_F(SkyPlanTest, TheSkysRaysSpanTheViewsFieldOfView) {
    Camera& cam = camera();
    cam.fieldOfView = 50.0f;
    cam.transform().setEulerAngles({10, 30, 0});
    const ViewPlan& view = plan().views.at(0);
    const float aspect = 320.0f / 200.0f;
    expectNear(view.rays.forward, cam.transform().forward(), "forward");
    expectNear(view.eye, cam.transform().position(), "the eye");
    // Forward has length 1 and up is as long as the tangent of half the angle, so their sum points
    // at the middle of the view's top edge. For 50 degrees that is tan(25), about 0.47, and right
    // is 1.6 times as long, about 0.75.
    const Vec3 top = (view.rays.forward + view.rays.up).normalized();
    EXPECT_NEAR(std::acos(dot(top, view.rays.forward)) * kRad2Deg, 25.0f, 0.01f);
    EXPECT_NEAR(view.rays.right.magnitude(), view.rays.up.magnitude() * aspect, 1e-4f);
    EXPECT_NEAR(dot(view.rays.right.normalized(), cam.transform().right()), 1.0f, 1e-4f);
}

}  // namespace
