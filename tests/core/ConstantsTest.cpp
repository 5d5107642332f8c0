/*
 * Pins the type and value of the tuning constants, so that a change to any one listed here has to
 * be made in this test as well. The types are checked while compiling and the values at run time,
 * followed by the percentages that full-scale values work out to.
 */
#include "core/Constants.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace {

using game::Constants;

// The type decides the arithmetic: 300 / 4000 is 0 between integers but 0.075 once one side is a
// float.
static_assert(std::is_same_v<decltype(Constants::MAX_SPEED), const std::int32_t>);
static_assert(std::is_same_v<decltype(Constants::MAX_ENGINE_TORQUE), const std::int32_t>);
static_assert(std::is_same_v<decltype(Constants::BRAKE_FORCE::MAX), const std::int32_t>);
static_assert(std::is_same_v<decltype(Constants::BRAKE_FORCE::MIN), const std::int32_t>);
static_assert(std::is_same_v<decltype(Constants::MAX_ACCELERATION), const float>);
static_assert(std::is_same_v<decltype(Constants::HANDLING::MAX), const float>);
static_assert(std::is_same_v<decltype(Constants::SUSPENSION_HEIGHT::MIN), const float>);

// Exact comparison works because both sides are floats rounded from the same decimal. Against the
// double 0.4 the music volume would not be equal.
TEST(Constants, HoldTheTunedValues) {
    EXPECT_EQ(Constants::MAX_ENGINE_TORQUE, 2000);
    EXPECT_EQ(Constants::MAX_SPEED, 400);
    EXPECT_EQ(Constants::MAX_ACCELERATION, 7000.0f);
    EXPECT_EQ(Constants::CLOSE_OVERTAKE_DISTANCE, 1.5f);
    EXPECT_EQ(Constants::CLOSE_OVERTAKE_REWARD, 20.0f);
    EXPECT_EQ(Constants::DISTANCE_REWARD, 0.25f);
    EXPECT_EQ(Constants::REBIRTH_TIME_REWARD, 5.0f);
    EXPECT_EQ(Constants::REBIRTH_TIME, 5.0f);
    EXPECT_EQ(Constants::MAX_MUSIC_VOLUME, 0.4f);
    EXPECT_EQ(Constants::BRAKE_FORCE::MAX, 4000);
    EXPECT_EQ(Constants::BRAKE_FORCE::MIN, 300);
    EXPECT_EQ(Constants::SUSPENSION_HEIGHT::MAX, 0.2f);
    EXPECT_EQ(Constants::SUSPENSION_HEIGHT::MIN, 0.05f);
    EXPECT_EQ(Constants::HANDLING::MIN, 0.8f);
    EXPECT_EQ(Constants::HANDLING::MAX, 2.5f);
}

TEST(Constants, RebirthTimeAndItsRewardAreSeparateValues) {
    // Both values are 5, so comparing them could not tell two constants from one under two names;
    // their addresses can.
    EXPECT_NE(&Constants::REBIRTH_TIME, &Constants::REBIRTH_TIME_REWARD);
}

TEST(Constants, FullScaleValuesShowAsOneHundredPercent) {
    float musicVolume = 0.4f;
    float handling = 2.5f, brake = 4000.0f, acceleration = 7000.0f;
    // A finite non-zero float divided by itself is exactly 1, so 100 comes out without a
    // tolerance.
    EXPECT_EQ(musicVolume / Constants::MAX_MUSIC_VOLUME * 100.0f, 100.0f);
    EXPECT_EQ(handling / Constants::HANDLING::MAX * 100.0f, 100.0f);
    EXPECT_EQ(brake / static_cast<float>(Constants::BRAKE_FORCE::MAX) * 100.0f, 100.0f);
    EXPECT_EQ(acceleration / Constants::MAX_ACCELERATION * 100.0f, 100.0f);
}

}  // namespace
