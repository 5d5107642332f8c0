/*
 * Registers two listeners on one controller and calls its visibility callbacks by hand. Both
 * listeners append to one shared list, so its final content proves the order of the calls as well
 * as their number.
 */
#include "traffic/MeshVisibleController.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

class MeshVisibleControllerTest : public testing_support::EngineFixture {};

TEST_F(MeshVisibleControllerTest, TellsEveryListenerInTurnWhenTheMeshComesIntoViewAndLeavesIt) {
    auto& controller = engine::GameObject::create("Body").addComponent<MeshVisibleController>();
    std::vector<std::string> heard;
    controller.addEvent(
        [&](bool visible) { heard.push_back(std::string("first ") + (visible ? "in" : "out")); });
    // The controller is captured by reference, so its flag is read at the moment of each call.
    controller.addEvent([&](bool visible) {
        EXPECT_EQ(controller.visible, visible) << "the flag is set before the listeners hear";
        heard.push_back(std::string("second ") + (visible ? "in" : "out"));
    });
    controller.onBecameVisible();
    EXPECT_TRUE(controller.visible);
    controller.onBecameInvisible();
    EXPECT_FALSE(controller.visible);
    EXPECT_EQ(heard, (std::vector<std::string>{"first in", "second in", "first out", "second out"}));
}

}  // namespace
}  // namespace game
