/*
 * Builds a drive on the endless highway step by step: the road, its centre line, a sun, the chosen
 * car, and last the component that keeps the road running. That component owns the map from then
 * on, gives it the HUD's texts before starting it, and each frame advances the map before showing
 * its distance. It also offers the road's rotation to the car cameras through a static hook, which
 * has to be cleared when the component goes.
 */
#include "scenes/HighwayScene.hpp"

#include "hud/CarCameras.hpp"
#include "hud/GamePlayUIController.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/render/Light.hpp"
#include "platform/scene/GameObject.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "scenes/TestDriveScene.hpp"
#include "traffic/HighwayContent.hpp"

namespace scenes {
namespace {

// Keeps the road going under the car and the HUD's distance and close-overtake displays current, as a
// highway free ride that earns does.
class HighwayRun : public engine::Component {
  public:
    explicit HighwayRun(game::HighwayMap highwayMap) : map(std::move(highwayMap)) {}

    void start() override {
        if (const game::GamePlayUIController* hud = game::GamePlayUIController::controller.get()) {
            map.hud = {hud->wrongWayText, hud->closeOvertakesText, hud->CloseOvertakeCounterUI};
            distanceText = hud->distanceText;
            for (const engine::Text* shown : {hud->distanceText.get(), hud->closeOvertakesText.get()})
                if (shown && shown->transform().parent())
                    shown->transform().parent()->gameObject().setActive(true);
        }
        map.Start();
        map.setCloseOvertakes(0);
        const engine::Ref<engine::Transform> group = map.partGroup;
        // Captures the group's reference, not this component, and answers with no rotation once
        // the group is gone.
        game::CarCameras::highwayRoadRotation = [group]() -> std::optional<engine::Quat> {
            if (!group) return std::nullopt;
            return group->rotation();
        };
    }
    void update() override {
        map.Update();
        game::LanguageManager* language = game::LanguageManager::instance();
        if (!distanceText || !language) return;
        distanceText->setText(language->GetKeyValueWithFormat(
            "DISTANCE_WITH_VALUE", game::TextTransform::UpperCase,
            {game::formatNumber(static_cast<double>(map.Distance()), "0000")}));
    }
    // The hook is static, so it would otherwise outlast the scene and still be asked about this
    // road.
    void onDestroy() override { game::CarCameras::highwayRoadRotation = {}; }
    // The map is a plain value and not a component, so the references inside it are reported from
    // here.
    void references(engine::ReferenceVisitor& visit) override {
        visit(map.parts);
        visit(map.partGroup, map.hud.wrongWayText, map.hud.closeOvertakesText, map.hud.CloseOvertakeCounterUI,
              distanceText);
    }

    game::HighwayMap map;
    engine::Ref<engine::Text> distanceText;
};

}  // namespace

engine::SceneBuild buildHighwayScene(engine::Scene&, bool twoWay) {
    const game::HighwayContent road = game::loadHighwayContent().highway;
    game::HighwayMap map = buildHighway(road);
    showHighwayDirections(map, twoWay);
    engine::GameObject& sun = engine::GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});
    sun.addComponent<engine::Light>();
    co_yield 0.5f;
    // The car starts half a strip along +x from the origin: a strip 12 wide gives 6. If no car can
    // be built the scene ends here, without the component that moves the road.
    if (!buildChosenCar(road.origin + engine::Vec3{road.stripWidth * 0.5f, 0.0f, 0.0f}, "Highway")) co_return;
    engine::GameObject::create("HighwayRun").addComponent<HighwayRun>(std::move(map));
}

}  // namespace scenes
