/*
 * Holds a group's settings and marks the layout changed when alpha or raycast blocking changes.
 * Interactability is not part of the layout: it is looked up on demand by walking the parents, and
 * a count shared by all groups skips that walk while no enabled group forbids.
 */
#include "platform/ui/CanvasGroup.hpp"

#include <cmath>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"

namespace engine {

void CanvasGroup::setAlpha(float alpha) {
    const float clamped = std::isnan(alpha) ? 0.0f : clamp01(alpha);
    if (clamped == alpha_) return;
    alpha_ = clamped;
    RectTransform::markLayoutChanged();
}

void CanvasGroup::setBlocksRaycasts(bool blocks) {
    if (blocksRaycasts_ == blocks) return;
    blocksRaycasts_ = blocks;
    RectTransform::markLayoutChanged();
}

// The counted flag is left false, since the copy is not in the shared total until its own onEnable
// adds it.
CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Component(other),
      alpha_(other.alpha_),
      interactable_(other.interactable_),
      blocksRaycasts_(other.blocksRaycasts_) {}

void CanvasGroup::setInteractable(bool interactable) {
    interactable_ = interactable;
    count(isActiveAndEnabled() && !interactable_);
}

// Safe to repeat: the flag remembers whether this group is in the total, so two calls with true
// add one, not two.
void CanvasGroup::count(bool forbidding) {
    if (forbidding == counted_) return;
    counted_ = forbidding;
    forbidding_ += forbidding ? 1 : -1;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    if (forbidding_ == 0) return true;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = uiComponentsOf(t->gameObject()).group;
        if (group && group->isActiveAndEnabled() && !group->interactable()) return false;
    }
    return true;
}

void CanvasGroup::onEnable() {
    count(!interactable_);
    RectTransform::markLayoutChanged();
}

void CanvasGroup::onDisable() {
    count(false);
    RectTransform::markLayoutChanged();
}

}  // namespace engine
