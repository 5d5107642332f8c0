/*
 * Assembles the loading manager together with the canvas it controls, and returns the manager,
 * which the scene owns. The root is kept inactive while the canvas, ring, percentage and bar are
 * built and handed to the manager's fields, then activated as the last step.
 */
#include "scenes/LoadingScreen.hpp"

#include "menus/MenuAnimations.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"
#include "services/LoadingManager.hpp"

namespace scenes {

using engine::Vec2;
using ui::Place;

game::LoadingManager& buildLoadingManager(std::string startScene) {
    engine::GameObject& root = engine::GameObject::create("LoadingManager");
    root.setActive(false);  // wakes once its screen is in place

    engine::Canvas& canvas = engine::Canvas::create("LoadingCanvas", 100);
    canvas.transform().setParent(&root.transform(), false);
    canvas.setReferenceResolution({1920.0f, 1080.0f});
    canvas.gameObject().addComponent<engine::CanvasGroup>();
    // Unscaled time lets the show and hide animations play even while the game's time scale is
    // zero.
    canvas.gameObject()
        .addComponent<engine::Animator>(game::MenuAnimations::showHide())
        .setUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    engine::Transform& screen = canvas.transform();

    ui::image(screen, "Background", Place::fill(), palette::kLoadingScreen);
    // The ring and the percentage share the anchor (0.5, 0.55), so the number sits in the ring's
    // centre and stays there at any screen size.
    engine::Image& ring =
        ui::image(screen, "valueShape", Place::at({0.5f, 0.55f}, {0, 0}, {140, 140}), palette::kAccent);
    ring.setSprite(GameSprites::ring());
    ring.setRaycastTarget(false);
    engine::Text& percent =
        ui::label(screen, "progressText", Place::at({0.5f, 0.55f}, {0, 0}, {300, 80}), "0%", 44);
    engine::Slider& bar = ui::slider(screen, "progressBar", Place::at({0.5f, 0.3f}, {0, 0}, {900, 18}),
                                     palette::kTrack, palette::kAccent, false);
    // The bar only displays progress, so the player must not be able to drag it.
    bar.setInteractable(false);

    auto& manager = root.addComponent<game::LoadingManager>();
    // Each field has to be set before the activation below, because waking the manager is what
    // puts them to use.
    manager.loadingCanvas = &canvas.gameObject();
    manager.progressText = &percent;
    manager.progressBar = &bar;
    manager.valueShape = ring.gameObject().getComponent<engine::RectTransform>();
    manager.StartScene = std::move(startScene);
    root.setActive(true);
    return manager;
}

}  // namespace scenes
