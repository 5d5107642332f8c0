#include <gtest/gtest.h>

#include "platform/math/Mathf.hpp"

namespace engine {
namespace {

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        double value;
        double rounded;
    };
    for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{-1.5, -2},
                   Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{89.5, 90}, Case{90.5, 90}})
        EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

}  // namespace
}  // namespace engine
