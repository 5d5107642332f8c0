/*
 * Exercises the shared Input state through its inject functions, as a platform layer would drive
 * it. Injected keys and pointers wait in a queue until the next frame begins, so the tests inject,
 * run a frame and then query. Press and release edges last for that one frame, while held state
 * stays until a release arrives. A separate mark records the last frame in which the player used
 * something.
 */
#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include "platform/time/Time.hpp"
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
    // No new event is injected here, so the edge has to expire by itself while the held state
    // survives.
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

// Storing just the final state would lose this tap, since the key ends the frame as it began. Both
// edges are therefore reported together, with the key not held.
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

TEST_F(InputFrames, AMouseMovingWithoutAButtonHoldsNoPointer) {
    // Without a Down before it, a Move updates the position but must not start a hold.
    Input::injectPointer({PointerPhase::Move, 0, {40, 50}});
    frames(1);
    EXPECT_FALSE(Input::pointerHeld(0));
    EXPECT_EQ(Input::pointerPosition(), (Vec2{40, 50}));
}

// Whatever the player touches marks the frame as one in use; a key or a finger held down keeps marking
// them, and nothing else does.
TEST_F(InputFrames, EveryKindOfUseMarksItsFrameAndHeldInputKeepsMarking) {
    // Plain function pointers suffice because the lambdas capture nothing. The stick is released
    // to 0.05 rather than 0, so a small leftover deflection has to count as rest.
    struct Case {
        const char* what;
        void (*use)();
        void (*release)();
        bool keepsMarking;
    };
    const Case cases[] = {
        {"a key", [] { Input::injectKey(Key::A, true); }, [] { Input::injectKey(Key::A, false); }, true},
        {"a finger",
         [] {
             Input::injectPointer({PointerPhase::Down, 3, {5, 5}});
         },
         [] {
             Input::injectPointer({PointerPhase::Up, 3, {5, 5}});
         },
         true},
        {"a stick", [] { Input::injectGamepadAxis(GamepadAxis::LeftX, 0.8f); },
         [] { Input::injectGamepadAxis(GamepadAxis::LeftX, 0.05f); }, true},
        {"a mouse move",
         [] {
             Input::injectPointer({PointerPhase::Move, 0, {9, 9}});
         },
         [] {}, false},
    };
    // Clears use marks and held input left by earlier activity, which would upset the first
    // comparison.
    Input::reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frames(2);
        EXPECT_LT(Input::lastUseFrame(), Time::frameCount());
        c.use();
        frames(1);
        EXPECT_EQ(Input::lastUseFrame(), Time::frameCount());
        frames(1);
        // One frame after the event nothing new arrives, so a mark here can come from held input
        // alone: true for the key, finger and stick, false for the mouse move.
        EXPECT_EQ(Input::lastUseFrame() == Time::frameCount(), c.keepsMarking);
        c.release();
        // Two frames, because the release is itself an event and may mark the frame that applies
        // it.
        frames(2);
        EXPECT_LT(Input::lastUseFrame(), Time::frameCount()) << "released";
    }
    Input::injectAcceleration({0.3f, -0.9f, 0.1f});
    frames(1);
    EXPECT_LT(Input::lastUseFrame(), Time::frameCount()) << "tilt is no use";
    // A script clicks while the frame polls its input.
    engine.pollInput = [] { Input::noteUse(); };
    // noteUse() is called in the middle of the frame and still has to mark that same frame, not
    // the next.
    frames(1);
    EXPECT_EQ(Input::lastUseFrame(), Time::frameCount());
    // The hook would go on marking frames if it stayed installed.
    engine.pollInput = {};
    frames(1);
    EXPECT_LT(Input::lastUseFrame(), Time::frameCount());
}

TEST(KeyNames, RoundTripEveryKey) {
    // Starts at 1, leaving out the value 0, and relies on the keys being numbered without gaps up
    // to Count. Two keys sharing a name would fail, as the lookup can give back just one of them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_FALSE(keyFromName("Warp").has_value());
}

}  // namespace
}  // namespace engine
