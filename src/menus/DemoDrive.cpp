#include "menus/DemoDrive.hpp"

#include "hud/GamePlayUIController.hpp"
#include "levels/LevelManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/time/Time.hpp"
#include "services/LoadingManager.hpp"

namespace game {
namespace {

// The first demo of a run drives the city.
LevelType lastDemo = LevelType::FreeOneWay;

bool loading() {
    const LoadingManager* loader = LoadingManager::instance.get();
    return loader && loader->loadingCanvas && loader->loadingCanvas->activeSelf();
}

bool inScene(const char* name) {
    return engine::Engine::current().activeScene().name() == name;
}

bool usedThisFrame() {
    return engine::Input::lastUseFrame() == engine::Time::frameCount();
}

}  // namespace

LevelType DemoDrive::nextKind() {
    return lastDemo == LevelType::FreeRide ? LevelType::FreeOneWay : LevelType::FreeRide;
}

void DemoDrive::begin(LevelType kind, std::function<void()> showOverlay) {
    if (running() || !LevelManager::instance || !LoadingManager::instance) return;
    engine::GameObject& object = engine::GameObject::create("DemoDrive");
    engine::GameObject::dontDestroyOnLoad(object);
    DemoDrive& demo = object.addComponent<DemoDrive>();
    instance = engine::Ref<DemoDrive>(demo);
    demo.showOverlay_ = std::move(showOverlay);
    demo.playerVolume_ = engine::AudioListener::volume();
    engine::AudioListener::setVolume(0.0f);
    lastDemo = kind;
    engine::log::info("Demo drive: " + std::string(levelTypeName(kind)));
    LevelManager::instance->StartDemoDrive(kind);
}

void DemoDrive::update() {
    switch (stage_) {
        case Stage::Loading:
            endRequested_ = endRequested_ || usedThisFrame();
            if (loading()) return;
            if (inScene(LevelManager::kDrivingScene))
                drive();
            else
                engine::GameObject::destroy(gameObject());  // the drive never came up
            return;
        case Stage::Driving:
            // A stopped clock is a drive that ended (a wreck): its result is not the demo's to show.
            if (usedThisFrame() || engine::Time::realtimeSinceStartup() - drivingSince_ >= kDemoSeconds ||
                engine::Time::timeScale() == 0.0f)
                leave();
            return;
        case Stage::Leaving:
            if (!loading()) engine::GameObject::destroy(gameObject());
            return;
    }
}

void DemoDrive::drive() {
    engine::GameObject::create("DemoDriveScene").addComponent<DemoDriveScene>();
    if (showOverlay_) showOverlay_();
    drivingSince_ = engine::Time::realtimeSinceStartup();
    stage_ = Stage::Driving;
    if (endRequested_) leave();
}

void DemoDrive::leave() {
    // The input that ends the demo would reach the driving HUD's keys next in this frame (the HUD started
    // after the demo): it must not pause the drive or leave it a second time.
    if (GamePlayUIController* hud = GamePlayUIController::controller.get()) hud->setEnabled(false);
    stage_ = Stage::Leaving;
    if (LoadingManager::instance)
        LoadingManager::instance->LoadScene(GamePlayUIController::kGarageScene, true, true);
}

void DemoDrive::onDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    engine::AudioListener::setVolume(playerVolume_);
    // Also when the driving scene never came up.
    if (LevelManager::instance) LevelManager::instance->EndDemoDrive();
}

void DemoDriveScene::onDestroy() {
    if (LevelManager::instance) LevelManager::instance->EndDemoDrive();
}

}  // namespace game
