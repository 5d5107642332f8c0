/*
 * Pushes and pops named screens and compares the order of their open and close actions with a text
 * log. Most checks need no frames, since push, pop and popToMainMenu act at once; key presses are
 * injected and need frames to be noticed. The last test adds an open dialog, which the stack has
 * to respect through the shared DialogPanel::instance, so the fixture clears that and the input
 * state.
 */
#include "services/ScreenStack.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "scenes/MenuPanels.hpp"
#include "services/DialogPanel.hpp"
#include "support/EngineFixture.hpp"

namespace game {
namespace {

using engine::Input;
using engine::Key;

// Screens that write what they do into one log, e.g. "+a +b -b".
class ScreenStackTest : public testing_support::EngineFixture {
  protected:
    ScreenStackTest() : stack(engine::GameObject::create("Menu").addComponent<ScreenStack>()) {}
    ~ScreenStackTest() override {
        Input::reset();
        DialogPanel::instance.reset();
    }

    ScreenStack::Screen screen(const std::string& name) {
        // The name is captured by value because the stack keeps these functions after this call
        // has returned; the log is reached through the fixture, which outlives the stack's use of
        // it.
        return {name, [this, name] { log += "+" + name + " "; }, [this, name] { log += "-" + name + " "; }};
    }
    // The key is held for one frame and released for another, so the next tap of the same key
    // counts as a new press.
    void tap(Key key) {
        Input::injectKey(key, true);
        frames(1);
        Input::injectKey(key, false);
        frames(1);
    }

    ScreenStack& stack;
    std::string log;
};

TEST_F(ScreenStackTest, EachScreenGoesBackToTheOneItWasOpenedFrom) {
    stack.push(screen("garage"));
    stack.push(screen("modification"));
    EXPECT_EQ(stack.top(), "modification");
    stack.pop();
    EXPECT_EQ(stack.top(), "garage");
    stack.pop();
    EXPECT_EQ(stack.top(), "");
    // Popping with no screen left is allowed and does nothing: the log gains no entry and the
    // depth stays 0.
    stack.pop();
    EXPECT_EQ(log, "+garage +modification -modification -garage ");
    EXPECT_EQ(stack.depth(), 0u) << "the main menu stays";
}

TEST_F(ScreenStackTest, ReopeningTheTopScreenOpensItAgainInPlace) {
    stack.push(screen("garage"));
    stack.push(screen("list"));
    // Pushing the name that is already on top runs its open action again, without closing it first
    // or adding a level. One pop therefore leaves the list, and the log holds "+list" twice but
    // "-list" once.
    stack.push(screen("list"));
    EXPECT_EQ(stack.depth(), 2u);
    stack.pop();
    EXPECT_EQ(stack.top(), "garage");
    EXPECT_EQ(log, "+garage +list +list -list ");
}

TEST_F(ScreenStackTest, PopToMainMenuClosesEveryScreenFromTheTop) {
    stack.push(screen("garage"));
    stack.push(screen("modification"));
    stack.push({"list", [] {},
                [this] {
                    log += "-list ";
                    // The screen below now leaves another way.
                    stack.setTopClose([this] { log += "-modification(after list) "; });
                }});
    stack.popToMainMenu();
    EXPECT_EQ(log, "+garage +modification -list -modification(after list) -garage ");
    EXPECT_EQ(stack.depth(), 0u);
}

TEST_F(ScreenStackTest, EscapeAndAControllersBackGoBackOneScreenButNotPastAnOpenQuestion) {
    stack.push(screen("garage"));
    stack.push(screen("settings"));
    tap(Key::Escape);
    EXPECT_EQ(stack.top(), "garage");
    tap(Key::GamepadBack);
    EXPECT_EQ(stack.top(), "");
    stack.push(screen("garage"));
    DialogPanel& dialog = scenes::buildDialogPanel(engine::RectTransform::create("Canvas").transform());
    dialog.Show(
        "", "", "YES", "NO", [] {}, [] {});
    // While the dialog is open the key must not reach the stack, so "garage" stays although the
    // same key popped "settings" above.
    tap(Key::Escape);
    EXPECT_EQ(stack.top(), "garage") << "the question is answered with its buttons";
}

}  // namespace
}  // namespace game
