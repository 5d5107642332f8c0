#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "garage/GarageManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "menus/MenuFixture.hpp"
#include "menus/MenuUI.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/audio/TimelineAudio.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/Scenes.hpp"
#include "scenes/StartupScene.hpp"

namespace testing_support {

// The whole game started in process on a fresh in-memory save, in English, with scripted adverts, and
// run until the garage is up. Tests press the controls by name, as the input script does.
class GarageSceneFixture : public MenuFixture {
  protected:
    GarageSceneFixture() {
        auto backend = std::make_unique<engine::TimelineAudio>();
        audio = backend.get();
        engine::installAudio(std::move(backend));
        scenes::registerScenes(engine, "Garage");
        game::startLanguages();
    }
    ~GarageSceneFixture() override { engine::resetAudio(); }

    // Start-up, loading screen, garage; then a few frames so every start has run.
    void startGame() {
        engine.loadSceneAsync(scenes::kStartupScene);
        for (int frame = 0; frame < 600 && !garage(); ++frame)
            frames(1);
        ASSERT_NE(garage(), nullptr) << "the garage never came up";
        frames(5);
    }

    static game::GarageManager* garage() { return game::GarageManager::instance.get(); }
    static game::MenuUI& hud() { return *game::MenuUI::instance; }

    // Presses an active control by name, as a tap on its centre; fails when it cannot be pressed.
    void press(const std::string& name) {
        engine::GameObject* target = engine::EventSystem::findUiObject(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        ASSERT_TRUE(engine::EventSystem::current()->click(*target)) << name << " cannot be pressed";
        frames(1);
    }

    static bool shown(const std::string& name) { return engine::EventSystem::findUiObject(name) != nullptr; }

    static std::string textOf(const std::string& name) {
        engine::GameObject* object = engine::EventSystem::findUiObject(name);
        if (!object) return "<not shown>";
        auto* text = object->getComponentInChildren<engine::Text>();
        return text ? text->text() : "<no text>";
    }

    engine::TimelineAudio* audio = nullptr;

    std::string shownCarId() const { return garage()->activeCar() ? garage()->activeCar()->getId() : ""; }
};

}  // namespace testing_support
