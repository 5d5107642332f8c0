#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using testing_support::EngineFixture;
using InputFrames = EngineFixture;

TEST_F(InputFrames, KeyEdgesLastOneFrameAndHeldKeysStayHeld) {
    Input::injectKey(Key::W, true);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
    Input::injectKey(Key::W, false);
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::W));
    EXPECT_FALSE(Input::getKey(Key::W));
    frames(1);
    EXPECT_FALSE(Input::getKeyUp(Key::W));
}

TEST_F(InputFrames, APressAndReleaseWithinOneFrameStillCountsAsPressed) {
    Input::injectKey(Key::Space, true);
    Input::injectKey(Key::Space, false);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
}

TEST_F(InputFrames, PointerEventsReachTheSinkInOrderWithPositions) {
    std::vector<PointerInput> seen;
    Input::setPointerSink([&](const PointerInput& e) { seen.push_back(e); });
    Input::injectPointer({PointerPhase::Down, 0, {10, 20}});
    Input::injectPointer({PointerPhase::Move, 0, {15, 20}});
    EXPECT_TRUE(seen.empty()) << "applied at the start of the next frame";
    frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].position, (Vec2{15, 20}));
    EXPECT_TRUE(Input::pointerHeld(0));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{15, 20}));
    Input::injectPointer({PointerPhase::Up, 0, {15, 20}});
    frames(1);
    EXPECT_FALSE(Input::pointerHeld(0));
}

TEST(KeyNames, RoundTripEveryKey) {
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_FALSE(keyFromName("Warp").has_value());
}

}  // namespace
}  // namespace engine
