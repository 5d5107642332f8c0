/*
 * Builds the animator controllers of the menu panels and buttons out of small clips. fade makes
 * the clips that move alpha and scale together, hold makes the resting poses, and the public
 * methods join them into states and transitions. showHide and pulse each build one controller and
 * share it, while showOnEnable builds a new one per call.
 */
#include "menus/MenuAnimations.hpp"

namespace game {
namespace {

using engine::AlphaTrack;
using engine::AnimationClip;
using engine::Vec2;
using engine::Vec2Property;
using engine::Vec2Track;

// Both tracks run from 0 to `seconds`, so fading and growing start and end together.
std::shared_ptr<const AnimationClip> fade(const char* name, float seconds, float fromAlpha, float toAlpha,
                                          float fromScale, float toScale) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->addTrack(AlphaTrack{"", {{{0.0f, fromAlpha}, {seconds, toAlpha}}}});
    clip->addTrack(Vec2Track{
        "", Vec2Property::Scale, {{{0.0f, Vec2{fromScale, fromScale}}, {seconds, Vec2{toScale, toScale}}}}});
    return clip;
}

// One key per track pins the pose. The scale is set to 1 even for a hidden panel, since the fade
// out before it ends at 0.9.
std::shared_ptr<const AnimationClip> hold(const char* name, float alpha) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->addTrack(AlphaTrack{"", {{{0.0f, alpha}}}});
    clip->addTrack(Vec2Track{"", Vec2Property::Scale, {{{0.0f, Vec2{1.0f, 1.0f}}}}});
    return clip;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> MenuAnimations::showHide() {
    // Built on the first call and then handed to every caller, hence const: a change would reach
    // all panels that use it.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("ShowHide");
        c->addTrigger("Show").addTrigger("Hide");
        // Added first and so the starting state; showOnEnable puts "Show" first instead, to begin
        // with the fade in.
        c->addState("Shown", hold("Shown", 1.0f), true);
        c->addState("Show", fade("Show", kShowSeconds, 0.0f, 1.0f, 0.9f, 1.0f));
        c->addState("Hide", fade("Hide", kHideSeconds, 1.0f, 0.0f, 1.0f, 0.9f));
        c->addState("Hidden", hold("Hidden", 0.0f), true);
        // Taken from any state, so a panel still fading out can be called back without reaching
        // "Hidden" first.
        c->addAnyStateTransition("Show", {{"Show"}});
        c->addAnyStateTransition("Hide", {{"Hide"}});
        // Needs no trigger: the resting pose follows the fade by itself.
        c->addTransition("Show", "Shown", {}, 1.0f);
        c->addTransition("Hide", "Hidden", {}, 1.0f);
        return c;
    }();
    return controller;
}

std::shared_ptr<const engine::AnimatorController> MenuAnimations::showOnEnable(
    const std::string& hideTrigger) {
    // Not shared like the other two, because the trigger's name differs by caller. There is no
    // trigger for showing: the fade in is where the controller starts.
    auto c = std::make_shared<engine::AnimatorController>("ShowOnEnable");
    c->addTrigger(hideTrigger);
    c->addState("Show", fade("Show", kShowSeconds, 0.0f, 1.0f, 0.9f, 1.0f));
    c->addState("Shown", hold("Shown", 1.0f), true);
    c->addState("Hide", fade("Hide", kHideSeconds, 1.0f, 0.0f, 1.0f, 0.9f));
    c->addState("Hidden", hold("Hidden", 0.0f), true);
    c->addAnyStateTransition("Hide", {{hideTrigger}});
    c->addTransition("Show", "Shown", {}, 1.0f);
    c->addTransition("Hide", "Hidden", {}, 1.0f);
    return c;
}

std::shared_ptr<const engine::AnimatorController> MenuAnimations::pulse() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("Pulse");
        // Grows by 8 percent in 0.4 seconds and shrinks back in another 0.4. The first and last
        // keys are equal, so the beat repeats without a jump.
        clip->addTrack(
            Vec2Track{"",
                      Vec2Property::Scale,
                      {{{0.0f, Vec2{1.0f, 1.0f}}, {0.4f, Vec2{1.08f, 1.08f}}, {0.8f, Vec2{1.0f, 1.0f}}}}});
        auto c = std::make_shared<engine::AnimatorController>("Pulse");
        c->addState("Pulse", clip, true);
        return c;
    }();
    return controller;
}

}  // namespace game
