/*
 * Checks the ready-made meshes by their data alone; nothing is drawn. One table of six shapes
 * feeds the tests on counts, normals and winding, so a row added there goes through all three. The
 * remaining tests build their own meshes and look at bounds, the width and joint of road strips,
 * and which calls give back the same mesh.
 */
#include "platform/render/MeshShapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct ShapeCase {
    std::string name;
    MeshPtr mesh;
    std::size_t vertices;
    int triangles;
    bool closed;  // a solid around its centre (else a flat sheet facing up)
};

// Expected counts follow from the shape. A cylinder of 12 sides has 4 * 12 side and 2 * 12 cap
// vertices, and each cap takes 12 - 2 = 10 triangles. A strip through 4 points has 2 vertices a
// point and 2 triangles for each of its 3 stretches: 8 and 6.
std::vector<ShapeCase> shapes() {
    return {
        {"box", meshes::box({2.0f, 1.0f, 4.0f}), 24, 12, true},
        {"wedge", meshes::wedge({2.0f, 1.0f, 3.0f}), 18, 8, true},
        {"cylinder", meshes::cylinder(0.4f, 0.3f, 12), 4 * 12 + 2 * 12, 2 * 12 + 2 * 10, true},
        {"disc", meshes::disc(1.0f, 16), 16, 14, false},
        {"quad", meshes::quad({3.0f, 2.0f}), 4, 2, false},
        {"strip", meshes::roadStrip({{0, 0, 0}, {0, 0, 5}, {3, 0, 9}, {8, 0, 10}}, 2.0f), 8, 6, false},
    };
}

TEST(MeshShapes, CountsMatchTheShape) {
    for (const ShapeCase& c : shapes()) {
        EXPECT_EQ(c.mesh->positions().size(), c.vertices) << c.name;
        EXPECT_EQ(c.mesh->normals().size(), c.vertices) << c.name;
        EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.name;
        for (std::uint32_t index : c.mesh->indices())
            ASSERT_LT(index, c.vertices) << c.name;
    }
}

TEST(MeshShapes, NormalsAreUnitLength) {
    for (const ShapeCase& c : shapes())
        for (Vec3 n : c.mesh->normals())
            ASSERT_NEAR(n.magnitude(), 1.0f, 1e-5f) << c.name;
}

TEST(MeshShapes, TrianglesFaceOutwardsAndAgreeWithTheirNormals) {
    for (const ShapeCase& c : shapes()) {
        const auto& p = c.mesh->positions();
        const auto& n = c.mesh->normals();
        const auto& idx = c.mesh->indices();
        // For these convex solids the mean of the vertices lies inside.
        Vec3 centre;
        for (Vec3 v : p)
            centre += v / static_cast<float>(p.size());
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = p[idx[t]], b = p[idx[t + 1]], d = p[idx[t + 2]];
            // The cross product's direction follows the order of the corners, so swapping two
            // indices flips it and fails the checks below. Its length is twice the triangle's
            // area; near zero the direction would mean nothing, hence the assert first.
            Vec3 face = cross(b - a, d - a);
            ASSERT_GT(face.magnitude(), 1e-6f) << c.name << " has a degenerate triangle " << t / 3;
            Vec3 outwards = c.closed ? (a + b + d) / 3.0f - centre : Vec3::up();
            EXPECT_GT(dot(face, outwards), 0.0f) << c.name << " triangle " << t / 3;
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(dot(face, n[idx[t + k]]), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(MeshShapes, BoundsAreTheShapesSize) {
    Bounds box = meshes::box({2.0f, 1.0f, 4.0f})->bounds();
    EXPECT_EQ(box.min, (Vec3{-1.0f, -0.5f, -2.0f}));
    EXPECT_EQ(box.max, (Vec3{1.0f, 0.5f, 2.0f}));
    Bounds wheel = meshes::cylinder(0.5f, 0.2f)->bounds();
    EXPECT_NEAR(wheel.max.x, 0.5f, 1e-5f);
    EXPECT_NEAR(wheel.max.y, 0.1f, 1e-5f);
}

TEST(MeshShapes, AStripIsAsWideAsAskedAndAClosedLoopHasNoNotch) {
    MeshPtr strip = meshes::roadStrip({{0, 0, 0}, {0, 0, 10}}, 3.0f);
    EXPECT_NEAR(distance(strip->positions()[0], strip->positions()[1]), 3.0f, 1e-5f);

    // Nine points 45 degrees apart on a circle of radius 10, the ninth back on the first. Were
    // each end squared to its own stretch only, the two end sections would differ by 45 degrees
    // and their corners by about 0.77 m at this width.
    std::vector<Vec3> loop;
    for (int i = 0; i <= 8; ++i)
        loop.push_back(headingDirection(45.0f * i) * 10.0f);
    MeshPtr ring = meshes::roadStrip(loop, 2.0f);
    const auto& p = ring->positions();
    // The first and last cross sections coincide.
    EXPECT_LT(distance(p[0], p[p.size() - 2]), 1e-4f);
    EXPECT_LT(distance(p[1], p[p.size() - 1]), 1e-4f);
}

TEST(MeshShapes, TheSameShapeAndSizeIsOneMeshWhileInUse) {
    MeshPtr wheel = meshes::cylinder(0.35f, 0.25f, 16);
    EXPECT_EQ(meshes::cylinder(0.35f, 0.25f, 16), wheel);
    EXPECT_NE(meshes::cylinder(0.35f, 0.25f, 12), wheel);
    EXPECT_NE(meshes::cylinder(0.36f, 0.25f, 16), wheel);
    // Both temporaries live until the comparison is over, so the second call finds the first mesh
    // still in use.
    EXPECT_EQ(meshes::box({1, 2, 3}), meshes::box({1, 2, 3}));
    EXPECT_NE(meshes::box({1, 2, 3}), meshes::box({3, 2, 1}));
    EXPECT_NE(meshes::box({1, 1, 1}), meshes::wedge({1, 1, 1}));
    // Strips are each their own.
    EXPECT_NE(meshes::roadStrip({{0, 0, 0}, {0, 0, 1}}, 1.0f),
              meshes::roadStrip({{0, 0, 0}, {0, 0, 1}}, 1.0f));
}

TEST(MeshShapes, AStripOfFewerThanTwoPointsIsEmpty) {
    // Too few points still give a mesh that can be asked for its triangles, not a null pointer.
    EXPECT_EQ(meshes::roadStrip({}, 1.0f)->triangleCount(), 0);
    EXPECT_EQ(meshes::roadStrip({{1, 2, 3}}, 1.0f)->triangleCount(), 0);
}

}  // namespace
