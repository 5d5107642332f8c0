// The showroom's own geometry and the car's reflection in its floor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/render/Quality.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/GarageReflection.hpp"
#include "scenes/GarageShowroom.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// Checks rings turned from a profile and the upside-down copy of the car under the floor. The
// helpers turn triangles and normals into vectors whose dot product tells which side a face shows.
// The fixture builds a two-part car and a reflection that asks a callback which car to mirror. The
// reflection tests run a frame after each change to the car, the callback's answer or the quality
// level, and then read the visible mirrored parts.
Vec3 faceOf(const std::vector<Vec3>& p, const std::uint32_t* t) {
    return engine::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
}

// The part of a matrix that turns directions (what a normal needs is its inverse transpose, which for
// the rotations, flips and uniform scales used here points the same way).
Vec3 turned(const Mat4& m, Vec3 v) {
    // Transforming the origin gives the translation alone, so subtracting it leaves rotation, flip
    // and scale.
    return m.transformPoint(v) - m.transformPoint({});
}

TEST(Revolve, FacesTheProfilesLeftWithUnitNormalsAndMatchingWinding) {
    // A profile runs from its first point to its second, and the surface faces left of that run:
    // heading outwards along +x, left is up; heading up, left is towards the axis.
    struct Case {
        std::vector<Vec2> profile;
        Vec3 (*expected)(Vec3 position);  // the normal wanted at a point
    };
    const Case cases[] = {
        {{{1, 0}, {2, 0}},
         [](Vec3) {
             return Vec3{0, 1, 0};
         }},  // a floor ring
        {{{2, 0}, {2, 1}},
         [](Vec3 p) {
             return Vec3{-p.x, 0, -p.z}.normalized();
         }},  // a wall, inwards
        {{{2, 1}, {2, 0}},
         [](Vec3 p) {
             return Vec3{p.x, 0, p.z}.normalized();
         }},  // a rim, outwards
    };
    for (const Case& c : cases) {
        const engine::MeshPtr mesh = scenes::revolve(c.profile, 16);
        // One profile segment swept in 16 steps makes 16 quads of two triangles each.
        ASSERT_EQ(mesh->triangleCount(), 32);
        const std::vector<Vec3>& p = mesh->positions();
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Vec3 want = c.expected(p[i]);
            EXPECT_NEAR(engine::dot(mesh->normals()[i], want), 1.0f, 1e-4f) << i;
        }
        const std::vector<std::uint32_t>& t = mesh->indices();
        // A positive dot product means corner order and stored normal agree on the side; a
        // triangle without area gives 0 and fails too.
        for (std::size_t i = 0; i < t.size(); i += 3)
            EXPECT_GT(engine::dot(faceOf(p, &t[i]), mesh->normals()[t[i]]), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_EQ(scenes::revolve({{1, 0}}, 16)->triangleCount(), 0) << "one point turns into nothing";
}

class GarageReflectionTest : public testing_support::EngineFixture {
  protected:
    GarageReflectionTest() {
        engine::Quality::setLevel(engine::Quality::kHighest);
        car = &engine::GameObject::create("Car");
        // Off-centre and turned, so a reflection that dropped the car's position or rotation would
        // miss the expected points.
        car->transform().setPosition({1, 0.5f, 2});
        car->transform().setEulerAngles({0, 30, 0});
        body = &car->addComponent<engine::MeshRenderer>(engine::meshes::box({1.8f, 1.0f, 4.0f}),
                                                        engine::Color{1.0f, 0.2f, 0.1f, 1.0f});
        engine::GameObject& wheel = engine::GameObject::create("Wheel");
        wheel.transform().setParent(&car->transform(), false);
        wheel.transform().setLocalPosition({0.9f, -0.2f, 1.3f});
        wheel.transform().setLocalEulerAngles({0, 0, 90});
        engine::MeshPtr tyre = engine::meshes::cylinder(0.35f, 0.25f);
        // The half-transparent tyre gives the opacity check something to catch: its mirrored part
        // must still have alpha 1.
        wheel.addComponent<engine::MeshRenderer>(tyre, engine::Color{0.1f, 0.1f, 0.1f, 0.5f});
        engine::GameObject& mirror = engine::GameObject::create("Reflection");
        reflection = &mirror.addComponent<scenes::GarageReflection>();
        reflection->floorHeight = 0.1f;
        // The callback reads the member when it is called, so a test can swap or clear the car
        // between frames without touching the reflection.
        reflection->source = [this] { return shown; };
        shown = car;
    }

    // The level is set through a static call and one test ends at 2, so it is put back for
    // whatever runs next.
    ~GarageReflectionTest() override { engine::Quality::setLevel(engine::Quality::kHighest); }

    // Hidden parts are left out, so a part that stays as a component but is not drawn does not
    // count. The order matters: the tests match these by index with the car's renderers, body
    // first.
    std::vector<scenes::MirroredPart*> drawnParts() const {
        std::vector<scenes::MirroredPart*> drawn;
        for (scenes::MirroredPart* part :
             reflection->gameObject().getComponentsInChildren<scenes::MirroredPart>())
            if (part->visible) drawn.push_back(part);
        return drawn;
    }

    engine::GameObject* car = nullptr;
    engine::GameObject* shown = nullptr;
    engine::MeshRenderer* body = nullptr;
    scenes::GarageReflection* reflection = nullptr;
};

TEST_F(GarageReflectionTest, EveryPartHangsUpsideDownUnderTheFloorFacingOutwardsInADimmerSolidColour) {
    frames(1);
    const std::vector<engine::MeshRenderer*> originals = car->getComponentsInChildren<engine::MeshRenderer>();
    const std::vector<scenes::MirroredPart*> parts = drawnParts();
    ASSERT_EQ(parts.size(), originals.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const engine::MeshRenderer& original = *originals[i];
        const scenes::MirroredPart& mirrored = *parts[i];
        const Mat4 world = original.worldMatrix();
        const Mesh& mesh = *mirrored.mesh;
        ASSERT_EQ(mesh.positions().size(), original.mesh->positions().size());
        // The same local point goes through both matrices. With the floor at 0.1, the car's origin
        // at height 0.5 must land at 0.2 - 0.5 = -0.3, straight below.
        for (const Vec3& p : mesh.positions()) {
            const Vec3 up = world.transformPoint(p);
            const Vec3 down = mirrored.matrix.transformPoint(p);
            EXPECT_NEAR(down.x, up.x, 1e-4f);
            EXPECT_NEAR(down.z, up.z, 1e-4f);
            EXPECT_NEAR(down.y, 2 * 0.1f - up.y, 1e-4f);
        }
        // Drawn in the mirror, each triangle still winds the right way round seen from outside.
        const std::vector<std::uint32_t>& t = mesh.indices();
        // Mirroring reverses the turning sense of a triangle, so the mirrored mesh has to list its
        // corners in the opposite order for the cross product to agree with the flipped normal.
        for (std::size_t k = 0; k < t.size(); k += 3) {
            std::vector<Vec3> corners;
            for (int j = 0; j < 3; ++j)
                corners.push_back(mirrored.matrix.transformPoint(mesh.positions()[t[k + j]]));
            const Vec3 face = engine::cross(corners[1] - corners[0], corners[2] - corners[0]);
            // A sliver has no dependable direction, so its winding is not judged.
            if (face.magnitude() < 1e-6f) continue;
            const Vec3 normal = turned(mirrored.matrix, mesh.normals()[t[k]]);
            EXPECT_GT(engine::dot(face, normal), 0.0f)
                << original.gameObject().name() << " triangle " << k / 3;
        }
        EXPECT_FLOAT_EQ(mirrored.color.a, 1.0f) << "drawn before the see-through floor over it";
        EXPECT_FLOAT_EQ(mirrored.color.r, original.color.r * reflection->brightness);
    }
}

TEST_F(GarageReflectionTest, TheReflectionFollowsTheCarItsPartsAndTheChoiceOfCar) {
    frames(1);
    car->transform().setEulerAngles({0, 75, 0});
    frames(1);
    // Flipping y and then raising by twice the floor height mirrors about y = 0.1. The flip stands
    // on the left because it applies after the body's own placement.
    const Mat4 expected = Mat4::trs({0, 0.2f, 0}, engine::Quat::identity(), {1, -1, 1}) * body->worldMatrix();
    // A corner of the 1.8 x 1.0 x 4.0 box, far from the centre so that a stale angle shows
    // clearly. It sits at world height 1.0 and mirrors to -0.8.
    const Vec3 corner{0.9f, 0.5f, 2.0f};
    EXPECT_NEAR(
        (drawnParts()[0]->matrix.transformPoint(corner) - expected.transformPoint(corner)).magnitude(), 0.0f,
        1e-4f)
        << "the turned car";
    body->visible = false;
    frames(1);
    EXPECT_EQ(drawnParts().size(), 1u) << "a hidden part is not mirrored";
    body->visible = true;
    shown = nullptr;
    frames(1);
    EXPECT_TRUE(drawnParts().empty()) << "no car, no reflection";
    shown = car;
    frames(1);
    EXPECT_EQ(drawnParts().size(), 2u);
    // The reflection is expected to stop at level 1 and come back at level 2, so the switch lies
    // between them.
    engine::Quality::setLevel(1);
    frames(1);
    EXPECT_TRUE(drawnParts().empty()) << "the fast path leaves the reflection out";
    engine::Quality::setLevel(2);
    frames(1);
    EXPECT_EQ(drawnParts().size(), 2u);
}

}  // namespace
