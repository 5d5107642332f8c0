#include "platform/render/MeshMerge.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/MeshShapes.hpp"

namespace engine::meshes {
namespace {

TEST(MeshMerge, PiecesAreScaledTurnedAndMovedIntoOneMeshThatKeepsTheirTriangles) {
    const MeshPtr cube = box({1.0f, 1.0f, 1.0f});
    // The second cube is stretched along x, then turned a quarter about y: it lies along z at x = 10.
    const std::vector<MeshPiece> pieces = {{cube, {0, 0, 0}, Quat::identity(), Vec3::one()},
                                           {nullptr, {5, 0, 0}, Quat::identity(), Vec3::one()},
                                           {cube, {10, 0, 0}, Quat::euler(0, 90, 0), {4, 1, 1}}};
    const MeshPtr merged = merge(pieces);
    const std::size_t vertices = cube->positions().size();
    ASSERT_EQ(merged->positions().size(), 2 * vertices);
    ASSERT_EQ(merged->indices().size(), 2 * cube->indices().size());
    for (std::size_t i = 0; i < cube->indices().size(); ++i) {
        EXPECT_EQ(merged->indices()[i], cube->indices()[i]);
        EXPECT_EQ(merged->indices()[cube->indices().size() + i], cube->indices()[i] + vertices);
    }
    for (std::size_t i = vertices; i < merged->positions().size(); ++i) {
        const Vec3 p = merged->positions()[i];
        EXPECT_NEAR(std::fabs(p.x - 10.0f), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(p.z), 2.0f, 1e-4f);
        EXPECT_NEAR(merged->normals()[i].magnitude(), 1.0f, 1e-4f);
    }
    // A face that pointed along +x on the cube points along -z once turned.
    for (std::size_t i = 0; i < vertices; ++i) {
        if (cube->normals()[i].x < 0.99f) continue;
        const Vec3 n = merged->normals()[vertices + i];
        EXPECT_NEAR(n.z, -1.0f, 1e-4f);
    }
    EXPECT_NEAR(merged->bounds().center().x, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::meshes
