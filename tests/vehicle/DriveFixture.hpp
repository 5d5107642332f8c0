#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hud/CarSteeringManager.hpp"
#include "hud/ModernDashboard.hpp"
#include "hud/Pedals.hpp"
#include "hud/WheelSteering.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"
#include "support/EngineFixture.hpp"
#include "vehicle/CarAssembly.hpp"
#include "vehicle/CarContent.hpp"

namespace testing_support {

// The test drive's set-up: flat ground, the pedals, the steering (on-screen wheel) and the digital
// dashboard, and the shipped test car. One frame is one physics step.
class DriveFixture : public EngineFixture {
  protected:
    static constexpr float kStep = 0.02f;

    DriveFixture() {
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    }
    ~DriveFixture() override { engine::resetServices(); }

    void SetUp() override {
        engine::GameObject::create("Ground").addComponent<engine::PlaneCollider>();
        engine::Canvas& canvas = engine::Canvas::create("Canvas");
        engine::GameObject& controls = engine::GameObject::create("Controls");
        pedals = &controls.addComponent<game::Pedals>();
        steering = &controls.addComponent<game::CarSteeringManager>();
        auto& wheelRect = engine::RectTransform::create("Wheel", &canvas.transform());
        wheelRect.setSizeDelta({200, 200});
        wheel = &wheelRect.gameObject().addComponent<game::WheelSteering>();
        auto& dashboard = engine::GameObject::create("Dashboard").addComponent<game::ModernDashboard>();
        dashboard.speed = engine::RectTransform::create("Speed", &canvas.transform())
                              .gameObject()
                              .addComponent<engine::Text>();
        dashboard.gear = engine::RectTransform::create("Gear", &canvas.transform())
                             .gameObject()
                             .addComponent<engine::Text>();
        gearText = dashboard.gear.get();
    }

    // The shipped test car with another gearbox type if asked for, woken and settled on its wheels.
    game::CarMovement& makeCar(game::GearTypes type = game::GearTypes::FullAutomatic,
                               game::GameMode mode = game::GameMode::GamePlay) {
        const game::CarContentList list = game::loadCarContent();
        const game::CarContent* content = list.find("coupe");
        EXPECT_NE(content, nullptr);
        game::CarMovement& made = game::assembleCar(*content, {0.0f, 0.8f, 0.0f}, 0.0f, mode);
        made.carConfig.gearType = type;
        made.gameObject().setActive(true);
        car = &made;
        seconds(1.0f);
        return made;
    }

    void seconds(float duration) { frames(static_cast<int>(duration / kStep + 0.5f), kStep); }

    // Presses a pedal; its value glides there at one unit a second, as a player's would.
    void pedal(float value) { pedals->SetValue(value); }

    // Raw speed of the body, km/h.
    float rawSpeed() const { return car->carRb->velocity().magnitude() * 3.6f; }
    float forwardSpeed() const {
        return engine::dot(car->carRb->velocity(), car->transform().forward()) * 3.6f;
    }

    // Runs frames with the pedal until the car's reported speed reaches a target; false on timeout.
    bool accelerateTo(float kmh, float timeout = 60.0f) {
        pedal(1.0f);
        for (float t = 0.0f; t < timeout; t += kStep) {
            if (car->getSpeed() >= kmh) return true;
            frames(1, kStep);
        }
        return false;
    }

    game::Pedals* pedals = nullptr;
    game::CarSteeringManager* steering = nullptr;
    game::WheelSteering* wheel = nullptr;
    engine::Text* gearText = nullptr;
    game::CarMovement* car = nullptr;
};

}  // namespace testing_support
