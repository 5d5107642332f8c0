#pragma once

#include "platform/scene/Component.hpp"

namespace engine {

// Settings for a UI object and everything under it: an alpha that multiplies the graphics' own, whether
// its controls react (interactable) and whether its graphics catch pointers (blocksRaycasts; off lets
// pointers through to whatever lies beneath). Nested groups multiply alphas and combine the flags.
class CanvasGroup : public Component {
  public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1.
    void setAlpha(float alpha);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void setBlocksRaycasts(bool blocks);

    // Whether the groups above an object (itself included) let its controls react.
    static bool allowsInteraction(const GameObject& object);

    void onEnable() override;
    void onDisable() override;

    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other);

  private:
    // Counts the enabled groups that forbid interaction, so controls skip the walk up while there are none.
    void count(bool forbidding);

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool counted_ = false;

    inline static int forbidding_ = 0;
};

}  // namespace engine
