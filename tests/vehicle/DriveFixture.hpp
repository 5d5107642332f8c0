#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "hud/GamePlayUIController.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/DriveWorld.hpp"
#include "scenes/DrivingScene.hpp"
#include "support/EngineFixture.hpp"
#include "vehicle/CarAssembly.hpp"
#include "vehicle/CarContent.hpp"

namespace testing_support {

// The car of a fresh save: the garage's first.
inline constexpr const char* kDrivenCar = "coupe";

// Flat ground and nothing on it, for driving without kerbs or buildings in the way, with the player's
// side of the driving scene as the game builds it: the HUD, the player cars and the game manager, which
// starts the car at the origin facing +z.
inline engine::SceneBuild buildDrivePad(engine::Scene&) {
    engine::GameObject& ground = engine::GameObject::create("Ground");
    ground.setTag("Ground");
    ground.addComponent<engine::PlaneCollider>();
    scenes::buildSun();
    co_yield 0.3f;
    scenes::buildDriver(engine::Vec3::zero(), 0.0f);
}

// A driving scene, the pad unless a test asks for the game's "Scene", on a fixed clock of one physics
// step per frame.
class DriveFixture : public EngineFixture {
  protected:
    static constexpr float kStep = 0.02f;
    static constexpr const char* kPad = "DrivePad";

    DriveFixture() {
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    }
    ~DriveFixture() override {
        engine::Input::reset();
        engine::resetServices();
    }

    // Loads the scene, sets the car's gearbox type and lets the car settle on its wheels.
    game::CarMovement& loadScene(game::GearTypes type = game::GearTypes::FullAutomatic,
                                 const char* scene = kPad) {
        engine.registerScene(kPad, buildDrivePad);
        engine.registerScene("Scene", scenes::buildDrivingScene);
        const auto operation = engine.loadSceneAsync(scene);
        for (int i = 0; i < 20 && !operation->isDone(); ++i)
            frames(1, kStep);
        EXPECT_TRUE(operation->isDone());
        car = game::CarMovement::playerCar.get();
        pedals = game::Pedals::instance.get();
        hud = game::GamePlayUIController::controller.get();
        wheel = game::WheelSteering::instance.get();
        gearText = game::ModernDashboard::instance->gear.get();
        car->carConfig.gearType = type;
        seconds(1.0f);
        return *car;
    }

    // One more car of the shipped content, beside the scene's.
    game::CarMovement& extraCar(game::GameMode mode) {
        const game::CarContentList list = game::loadCarContent();
        game::CarMovement& made = game::assembleCar(*list.find(kDrivenCar), {6.0f, 0.8f, 0.0f}, 0.0f, mode);
        made.gameObject().setActive(true);
        seconds(1.0f);
        return made;
    }

    // Takes the traffic off the road, for tests of the car alone (a traffic car in its way would stop it).
    void clearTraffic() {
        if (engine::GameObject* traffic = engine::GameObject::find("AICars")) traffic->setActive(false);
    }

    // The HUD reads the car as a frame ends; this reads it now.
    void showDashboard() { hud->showCar(); }

    void seconds(float duration) { frames(static_cast<int>(duration / kStep + 0.5f), kStep); }

    // Holds the steering key of a direction (-1 left, 1 right), or releases both with 0.
    void steerKeys(float direction) {
        engine::Input::injectKey(engine::Key::A, direction < 0.0f);
        engine::Input::injectKey(engine::Key::D, direction > 0.0f);
    }

    // Presses a pedal; its value glides there at one unit a second, as a player's would.
    void pedal(float value) { pedals->SetValue(value); }

    // Speed of the body, km/h, unclamped; and along the car's heading (negative backwards).
    float rawSpeed() const { return car->carRb->velocity().magnitude() * 3.6f; }
    float forwardSpeed() const {
        return engine::dot(car->carRb->velocity(), car->transform().forward()) * 3.6f;
    }

    // Full throttle until the reported speed reaches a target; false on timeout.
    bool accelerateTo(float kmh, float timeout = 60.0f) {
        pedal(1.0f);
        for (float t = 0.0f; t < timeout; t += kStep) {
            if (car->getSpeed() >= kmh) return true;
            frames(1, kStep);
        }
        return false;
    }

    game::Pedals* pedals = nullptr;
    game::GamePlayUIController* hud = nullptr;
    game::WheelSteering* wheel = nullptr;
    engine::Text* gearText = nullptr;
    game::CarMovement* car = nullptr;
};

}  // namespace testing_support
