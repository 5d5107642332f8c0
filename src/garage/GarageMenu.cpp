/*
 * Registers the menu HUD as the garage's single point of access and changes its panels, passing
 * over references the scene left unset so that callers need not test each one.
 */
#include "garage/GarageMenu.hpp"

#include "platform/math/Mathf.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

void GarageMenu::awake() {
    engine::registerSingleton(instance, *this);
}

void GarageMenu::onDestroy() {
    // A duplicate being destroyed leaves the registered menu in place.
    if (instance.get() == this) instance.reset();
}

void GarageMenu::setTransparancy(float alpha) {
    if (!canvasBackground) return;
    engine::Color color = canvasBackground->color();
    color.a = engine::clamp(alpha, 0.0f, 1.0f);
    canvasBackground->setColor(color);
}

void GarageMenu::placeCarFeatures(float y) {
    if (!carFeaturesPanel) return;
    if (auto* rect = carFeaturesPanel->getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({0.0f, y});
}

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void setShown(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const engine::Ref<engine::GameObject>& object : objects)
        setShown(object, shown);
}

void setShown(const engine::Ref<engine::Button>& button, bool shown) {
    // Acts on the button's game object, not on the component alone.
    if (button) button->gameObject().setActive(shown);
}

}  // namespace game
