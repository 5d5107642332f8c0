/*
 * Runs small scenes through the renderer that draws nothing and checks what it decided: which
 * objects are seen, how many draws and triangles that takes, and what the screen reports. Objects
 * made by the fixture's box helper carry a log component that writes each visibility call into a
 * shared journal. A test sets up a camera and objects, steps frames and renders, then compares the
 * journal or the renderer's stats. The quality level is global, so it is put back after each test.
 */
#include "platform/render/NullRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace engine;

// Notes the visibility calls its object hears.
class VisibilityLog : public Component {
  public:
    // Keeps only the journal's address, so the journal must outlive the component.
    explicit VisibilityLog(std::vector<std::string>& journal) : journal_(&journal) {}
    void onBecameVisible() override { journal_->push_back(name() + " visible"); }
    void onBecameInvisible() override { journal_->push_back(name() + " invisible"); }

  private:
    std::vector<std::string>* journal_;
};

class NullRendererTest : public testing_support::EngineFixture {
  protected:
    // Tests lower the level through a static call; without this the next test in the same process
    // would start at whatever level was left.
    ~NullRendererTest() override { Quality::setLevel(Quality::kHighest); }

    Camera& camera(const char* name, Vec3 position) {
        GameObject& object = GameObject::create(name);
        object.transform().setPosition(position);
        return object.addComponent<Camera>();
    }

    MeshRenderer& box(const char* name, Vec3 position) {
        GameObject& object = GameObject::create(name);
        object.transform().setPosition(position);
        object.addComponent<VisibilityLog>(journal);
        return object.addComponent<MeshRenderer>(boxMesh, Color{0.5f, 0.5f, 0.5f, 1.0f});
    }

    // Steps the engine by one frame before each render, so changes made by a test go through a
    // frame before they are judged.
    void renderFrames(int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            renderer.render();
        }
    }

    // Shared by every object from box(), which is what lets them batch; each one adds 12
    // triangles.
    MeshPtr boxMesh = meshes::box({1.0f, 1.0f, 1.0f});
    NullRenderer renderer{320, 200};
};

TEST_F(NullRendererTest, ObjectsHearWhenTheyEnterAndLeaveTheView) {
    camera("Camera", {0, 0, -10});
    MeshRenderer& target = box("Box", {0, 0, 0});
    renderFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Box visible"}));
    EXPECT_TRUE(target.isVisible());

    // Already out of view here, the box stays out when it moves to the side, so the journal gains
    // one invisible entry and not two. Likewise the three frames in view above gave a single
    // visible entry: only changes are told.
    target.transform().setPosition({0, 0, -20});  // behind the camera
    renderFrames(2);
    target.transform().setPosition({50, 0, 0});  // off to the side
    renderFrames(1);
    target.transform().setPosition({0, 0, 5});
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Box visible", "Box invisible", "Box visible"}));
}

TEST_F(NullRendererTest, ABoxPartlyInViewCountsAsSeen) {
    camera("Camera", {0, 0, -10});
    // 60 degrees tall at 10 m: the view's edge is about 5.8 m up; a 1 m box centred 6.2 m up pokes in.
    box("Edge", {0, 6.2f, 0});
    // Its lower edge is at 7.0 m, above the view's edge even at the box's far side, which is 10.5
    // m away: 10.5 * tan(30) is about 6.1 m.
    box("Out", {0, 7.5f, 0});
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Edge visible"}));
}

TEST_F(NullRendererTest, TheCullingMaskHidesALayerFromOneCameraOnly) {
    Camera& main = camera("Main", {0, 0, -10});
    // Every layer except 8; the minimap below takes the opposite mask, layer 8 alone.
    main.cullingMask = ~(1u << 8);
    MeshRenderer& marker = box("Marker", {0, 0, 0});
    marker.gameObject().setLayer(8);
    renderFrames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(renderer.stats().drawCalls, 0);

    Camera& minimap = camera("Minimap", {0, 30, 0});
    // The view goes straight down, so the usual up vector would be parallel to it and could not
    // fix the roll; forward takes its place.
    minimap.transform().lookAt({0, 0, 0}, Vec3::forward());
    minimap.cullingMask = 1u << 8;
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Marker visible"}));
    // The main camera still counts as a view although its mask leaves it nothing to draw.
    EXPECT_EQ(renderer.stats().views, 2);
}

TEST_F(NullRendererTest, AnOrthographicViewIsAsTallNearAndFar) {
    Camera& map = camera("Map", {0, 0, -10});
    map.orthographic = true;
    // Half the view's height: the lower edges at 4.8 m and 5.7 m fall on either side of 5. In a 60
    // degree perspective view the edge would be some 52 m up at 90 m away, and FarOut would be
    // seen.
    map.orthographicSize = 5.0f;
    // Boxes 1 m tall: centred 5.3 m up they poke into the view, 6.2 m up they stay out, at any distance.
    box("Near", {0, 5.3f, 0});
    box("Far", {0, 5.3f, 80});
    box("FarOut", {0, 6.2f, 80});
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Near visible", "Far visible"}));
}

TEST_F(NullRendererTest, HiddenDisabledAndEmptyRenderersAreNotSeen) {
    camera("Camera", {0, 0, -10});
    MeshRenderer& hidden = box("Hidden", {0, 0, 0});
    MeshRenderer& disabled = box("Disabled", {1, 0, 0});
    MeshRenderer& empty = box("Empty", {-1, 0, 0});
    renderFrames(1);
    // Drops the entries from coming into view, so that only the changes below are compared.
    journal.clear();
    hidden.visible = false;
    disabled.setEnabled(false);
    empty.mesh = std::make_shared<Mesh>();
    renderFrames(1);
    // The disabled renderer also leaves the view, but its object hears no call about it; the
    // hidden and the empty one do.
    EXPECT_EQ(journal, (std::vector<std::string>{"Hidden invisible", "Empty invisible"}));
    EXPECT_EQ(renderer.stats().visibleDrawables, 0);
}

TEST_F(NullRendererTest, RepeatedMeshesShareOneDrawPerViewAndShadowPass) {
    camera("Camera", {0, 20, -40}).transform().lookAt({0, 0, 0});
    GameObject::create("Sun").addComponent<Light>().transform().setEulerAngles({50, 30, 0});
    // A grid of 25 by 20 boxes, x from -12 to 12 and z from -10 to 9, all inside the camera's view
    // so that the triangle count covers the full 500.
    for (int i = 0; i < 500; ++i)
        box("Box", {static_cast<float>(i % 25) - 12.0f, 0, static_cast<float>(i / 25) - 10.0f});
    for (int level : {1, 3}) {
        Quality::setLevel(level);
        renderFrames(1);
        int passes = level == 1 ? 1 : 2;  // level 3 adds the shadow pass
        EXPECT_EQ(renderer.stats().drawCalls, passes) << "level " << level;
        // 500 boxes of 12 triangles are 6000 in the view, and 12000 when the shadow pass draws
        // them again.
        EXPECT_EQ(renderer.stats().triangles, 500LL * 12 * passes) << "level " << level;
    }
}

// A thin plate shadows only what lies beyond it from the sun; with nothing there it stays out of the
// shadow map, whose every texel it would otherwise fill.
TEST_F(NullRendererTest, AThinPlateCastsAShadowOnlyWhenSomethingLiesBeyondIt) {
    struct Case {
        const char* what;
        float plateHeight;
        Vec3 boxAt;
        bool plateCasts;
    };
    // The sun shines along -y, so "beyond" means below. The ground plate has the box above it; the
    // roof at 3 m covers z from -5 to 5, which takes in a box at z 0 but not one at z 12.
    const Case cases[] = {
        {"a ground plate under a box", 0.0f, {0, 0.5f, 0}, false},
        {"a roof over a box", 3.0f, {0, 0.5f, 0}, true},
        {"a roof over a box out of the roof's shade", 3.0f, {0, 0.5f, 12}, false},
    };
    camera("Camera", {0, 20, -30}).transform().lookAt({0, 0, 0});
    GameObject::create("Sun").addComponent<Light>().transform().setEulerAngles({90, 0, 0});  // straight down
    Quality::setLevel(3);
    for (const Case& c : cases) {
        GameObject& plate = GameObject::create("Plate");
        plate.transform().setPosition({0, c.plateHeight, 0});
        plate.addComponent<MeshRenderer>(meshes::box({10, 0.02f, 10}));
        GameObject& onTop = box("Box", c.boxAt).gameObject();
        renderFrames(1);
        // Each mesh is one draw in the view; the shadow pass adds the box and perhaps the plate.
        EXPECT_EQ(renderer.stats().drawCalls, c.plateCasts ? 4 : 3) << c.what;
        GameObject::destroy(plate);
        GameObject::destroy(onTop);
        // Lets the destroyed plate and box go before the next case, whose draw count they would
        // otherwise raise.
        renderFrames(1);
    }
}

TEST_F(NullRendererTest, PartsBuiltSeparatelyFromTheSameShapeStillBatch) {
    camera("Camera", {0, 5, -20});
    Quality::setLevel(1);
    for (int i = 0; i < 100; ++i) {
        GameObject& wheel = GameObject::create("Wheel");
        wheel.transform().setPosition({static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i / 10)});
        // Asks for the cylinder anew each time. The first wheel keeps its mesh in use, so the
        // later calls return that same mesh and all 100 wheels fit one draw.
        wheel.addComponent<MeshRenderer>(meshes::cylinder(0.35f, 0.25f, 16));
    }
    renderFrames(1);
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    EXPECT_EQ(renderer.stats().visibleDrawables, 100);
}

TEST_F(NullRendererTest, SeeThroughCopiesOfAMeshDrawSeparatelyAfterTheSolidOnes) {
    camera("Camera", {0, 0, -10});
    Quality::setLevel(1);
    box("Glass", {-1, 0, 0}).color.a = 0.4f;
    box("Solid", {1, 0, 0});
    box("Solid too", {0, 1, 0});
    renderFrames(1);
    // One draw for the two solid boxes and one for the glass, though all three share a mesh; 3 *
    // 12 gives the 36 triangles.
    EXPECT_EQ(renderer.stats().drawCalls, 2);
    EXPECT_EQ(renderer.stats().triangles, 36);
}

TEST_F(NullRendererTest, OddCameraValuesStillGiveAView) {
    Camera& cam = camera("Camera", {0, 0, -10});
    box("Box", {0, 0, 0});
    struct Odd {
        float fov, nearClip, farClip;
    };
    // In turn: no angle at all, a near plane at zero, one behind the eye, an angle past 180
    // degrees, and a near plane beyond the far one. Put straight into the usual projection
    // formulas, zero angles or depths lead to divisions by zero.
    for (Odd odd : {Odd{0.0f, 0.3f, 100.0f}, Odd{60.0f, 0.0f, 100.0f}, Odd{60.0f, -1.0f, 100.0f},
                    Odd{200.0f, 0.3f, 100.0f}, Odd{60.0f, 20.0f, 5.0f}}) {
        cam.fieldOfView = odd.fov;
        cam.nearClip = odd.nearClip;
        cam.farClip = odd.farClip;
        renderFrames(1);
        Mat4 m = cam.projectionMatrix(1.6f);
        for (float v : m.m)
            EXPECT_TRUE(std::isfinite(v)) << odd.fov << " " << odd.nearClip << " " << odd.farClip;
    }
    // Only the first entry is compared, as some of these clip ranges may rightly leave the box out
    // later.
    EXPECT_EQ(journal.front(), "Box visible");
}

TEST_F(NullRendererTest, DrawDistanceShortensTheViewAtLowQuality) {
    camera("Camera", {0, 0, 0});
    box("Far", {0, 0, 400});
    Quality::setLevel(3);
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Far visible"}));
    // The camera itself is unchanged; 400 m is within reach at level 3 and beyond the draw
    // distance of level 1.
    Quality::setLevel(1);
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Far visible", "Far invisible"}));
}

TEST_F(NullRendererTest, ALineIsDrawnWhereItsPointsAre) {
    camera("Camera", {0, 5, -10}).transform().lookAt({0, 0, 0});
    GameObject& skid = GameObject::create("Skid");
    skid.addComponent<VisibilityLog>(journal);
    LineRenderer& line = skid.addComponent<LineRenderer>();
    renderFrames(1);
    EXPECT_TRUE(journal.empty()) << "no points, nothing to see";
    line.addPosition({0, 0, 0});
    line.addPosition({0, 0, 2});
    line.addPosition({1, 0, 4});
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Skid visible"}));
    // Three points make two segments of two triangles each.
    EXPECT_EQ(renderer.stats().triangles, 4);
    // Replaces the earlier points, so the line is now wholly off to the side; the object's own
    // position never changed.
    line.setPositions({{500, 0, 0}, {501, 0, 0}});
    renderFrames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Skid visible", "Skid invisible"}));
}

TEST_F(NullRendererTest, ScreenReportsTheRenderersSizeAndCapturesTheClearColour) {
    Camera& cam = camera("Camera", {0, 0, 0});
    cam.clearColor = {1.0f, 0.0f, 0.0f, 1.0f};
    renderFrames(1);
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 200);
    RgbImage shot = Screen::capture();
    // Stops here on a wrong width, before a pixel is read from the picture.
    ASSERT_EQ(shot.width, 320);
    EXPECT_EQ(shot.pixel(10, 10), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(Quality, LevelsOutOfRangeAreClampedAndLogged) {
    log::Capture capture;
    Quality::setLevel(7);
    EXPECT_EQ(Quality::level(), 3);
    Quality::setLevel(0);
    EXPECT_EQ(Quality::level(), 1);
    EXPECT_EQ(Quality::current().shadowMapSize, 0);
    // Within range, so it adds no log line and the count below stays at two. It also puts the
    // level back, since this test has no fixture to do so.
    Quality::setLevel(Quality::kHighest);
    EXPECT_GT(Quality::current().shadowMapSize, Quality::of(2).shadowMapSize);
    EXPECT_EQ(capture.lines().size(), 2u);
}

}  // namespace
