/*
 * Checks two operations on axis-aligned boxes: sweeping one along an offset, and testing two for
 * overlap. Touching counts as overlap, and a gap on a single axis is enough to separate them.
 */
#include "platform/render/Bounds.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Bounds;
using engine::Vec3;

TEST(Bounds, ABoxSweptAlongAnOffsetCoversWhereItStartsAndEnds) {
    const Bounds box{{0, 0, 0}, {1, 1, 1}};
    // Each axis grows only towards the motion: x reaches 1 + 2 = 3 at the top, y drops to 0 - 3 =
    // -3 at the bottom, and z keeps 0 to 1.
    const Bounds swept = box.swept({2, -3, 0});
    EXPECT_EQ(swept.min, (Vec3{0, -3, 0}));
    EXPECT_EQ(swept.max, (Vec3{3, 1, 1}));
}

TEST(Bounds, BoxesOverlapWhenTheyShareAPointOnEveryAxis) {
    const Bounds unit{{0, 0, 0}, {1, 1, 1}};
    struct Case {
        Bounds other;
        bool overlaps;
    };
    const Case cases[] = {
        {{{0.5f, 0.5f, 0.5f}, {2, 2, 2}}, true},         // corners inside each other
        {{{1, 0, 0}, {2, 1, 1}}, true},                  // touching faces
        {{{-1, -1, -1}, {2, 2, 2}}, true},               // all around
        {{{1.01f, 0, 0}, {2, 1, 1}}, false},             // apart on x only
        {{{0, 0, -2}, {1, 1, -0.01f}}, false},           // apart on z only
        {{{0.2f, 1.5f, 0.2f}, {0.8f, 2, 0.8f}}, false},  // above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unit.overlaps(c.other), c.overlaps)
            << c.other.min.x << "," << c.other.min.y << "," << c.other.min.z;
        // Overlap must not depend on which box asks.
        EXPECT_EQ(c.other.overlaps(unit), c.overlaps);
    }
}

}  // namespace
