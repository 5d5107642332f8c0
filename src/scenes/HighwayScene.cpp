#include "scenes/HighwayScene.hpp"

#include <algorithm>

#include "hud/CarCameras.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/render/Light.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "scenes/HighwayBuilder.hpp"
#include "scenes/TestDriveScene.hpp"
#include "scenes/UiBuilder.hpp"
#include "traffic/HighwayContent.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kWarning{1.0f, 0.25f, 0.2f, 1.0f};

// Keeps the road going under the car, as a highway drive does.
class HighwayRun : public engine::Component {
  public:
    explicit HighwayRun(game::HighwayMap highwayMap) : map(std::move(highwayMap)) {}

    void start() override {
        map.Start();
        map.setCloseOvertakes(0);
        const engine::Ref<engine::Transform> group = map.partGroup;
        game::CarCameras::highwayRoadRotation = [group]() -> std::optional<engine::Quat> {
            if (!group) return std::nullopt;
            return group->rotation();
        };
    }
    void update() override { map.Update(); }
    void onDestroy() override { game::CarCameras::highwayRoadRotation = {}; }
    void references(engine::ReferenceVisitor& visit) override {
        visit(map.parts);
        visit(map.partGroup, map.hud.wrongWayText, map.hud.closeOvertakesText,
              map.hud.CloseOvertakeCounterUI);
    }

    game::HighwayMap map;
};

std::string text(std::string_view key) {
    game::LanguageManager* language = game::LanguageManager::instance();
    return language ? language->GetKeyValue(key, game::TextTransform::UpperCase) : std::string();
}

// The warning in the middle of the screen and the count under the digital display, on the HUD's canvas.
game::HighwayHud buildHighwayLabels(const engine::Scene& scene) {
    game::HighwayHud hud;
    const auto& roots = scene.rootObjects();
    const auto canvas = std::find_if(roots.begin(), roots.end(), [](const engine::GameObject* object) {
        return object->name() == "DrivingHud";
    });
    if (canvas == roots.end()) return hud;
    engine::Transform& root = (*canvas)->transform();
    hud.wrongWayText = ui::label(root, "wrongWayText", ui::Place::at({0.5f, 0.62f}, {0, 0}, {900, 120}),
                                 text("WRONG_WAY"), 84, engine::TextAnchor::MiddleCenter, kWarning);
    hud.wrongWayText->gameObject().setActive(false);
    engine::RectTransform& counter =
        ui::rect(root, "CloseOvertakeCounterUI", ui::Place::at({0.5f, 1.0f}, {0, -230}, {700, 70}));
    hud.CloseOvertakeCounterUI = counter.gameObject();
    hud.closeOvertakesText = ui::label(counter.transform(), "closeOvertakesText", ui::Place::fill(), "", 44);
    return hud;
}

}  // namespace

engine::SceneBuild buildHighwayScene(engine::Scene& scene, bool twoWay) {
    const game::HighwayContent road = game::loadHighwayContent().highway;
    game::HighwayMap map = buildHighway(road);
    showHighwayDirections(map, twoWay);
    engine::GameObject& sun = engine::GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});
    sun.addComponent<engine::Light>();
    co_yield 0.5f;
    if (!buildChosenCar(road.origin + engine::Vec3{road.stripWidth * 0.5f, 0.0f, 0.0f}, "Highway")) co_return;
    map.hud = buildHighwayLabels(scene);
    engine::GameObject::create("HighwayRun").addComponent<HighwayRun>(std::move(map));
}

}  // namespace scenes
