/*
 * Builds the objects that outlive single scenes, then hands the first scene's name to the loading
 * manager. The sound and level managers are put together on inactive objects, so that they wake
 * with their data in place. The build is a coroutine that yields once, after the services and the
 * dialog and before the loading manager.
 */
#include "scenes/StartupScene.hpp"

#include "levels/LevelContent.hpp"
#include "levels/LevelManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "scenes/LoadingScreen.hpp"
#include "scenes/MenuPanels.hpp"
#include "services/NotificationStartup.hpp"
#include "services/SettingsManager.hpp"
#include "services/SoundClips.hpp"
#include "services/SoundManager.hpp"

namespace scenes {
namespace {

void buildSoundManager() {
    engine::AudioClipLibrary& clips = engine::audioClips();
    // The reward clip stands for the whole set: if it is there, the clips are not created again.
    if (!clips.contains(game::SoundClips::REWARD)) game::SoundClips::createAll(clips);
    engine::GameObject& object = engine::GameObject::create("SoundManager");
    // Inactive until the source, the music and the clips are attached.
    object.setActive(false);
    object.addComponent<engine::AudioSource>();
    auto& manager = object.addComponent<game::SoundManager>();
    manager.pendingMusic = game::SoundClips::music();
    manager.Reward = clips.get(game::SoundClips::REWARD);
    manager.Complete = clips.get(game::SoundClips::COMPLETE);
    manager.Failed = clips.get(game::SoundClips::FAILED);
    manager.Checkpoint = clips.get(game::SoundClips::CHECKPOINT);
    manager.Click = clips.get(game::SoundClips::CLICK);
    object.setActive(true);
    // Looks the manager up at each click instead of capturing it, so a click with no manager is
    // simply silent.
    engine::Button::clickFeedback = [] {
        if (game::SoundManager::instance) game::SoundManager::instance->playClick();
    };
}

void buildEventSystem() {
    engine::GameObject& object = engine::GameObject::create("EventSystem");
    object.addComponent<engine::EventSystem>();
    engine::GameObject::dontDestroyOnLoad(object);
}

// The levels go in before the manager wakes, which picks the active one from them.
void buildLevelManager() {
    engine::GameObject& object = engine::GameObject::create("LevelManager");
    object.setActive(false);
    object.addComponent<game::LevelManager>().setLevels(game::loadLevelContent().levels);
    object.setActive(true);
}

// The dialog answers questions in every scene, above every other canvas but the loading screen.
void buildDialog() {
    // Order 50 leaves room below; the result panels, for example, use 2.
    engine::Canvas& canvas = engine::Canvas::create("DialogCanvas", 50);
    canvas.setReferenceResolution({1920.0f, 1080.0f});
    buildDialogPanel(canvas.transform());
    engine::GameObject::dontDestroyOnLoad(canvas.gameObject());
}

// Services that live for the whole run; each marks itself to survive scene loads.
void buildServices() {
    engine::GameObject& object = engine::GameObject::create("Services");
    object.addComponent<game::SettingsManager>();
    object.addComponent<game::NotificationStartup>();
}

}  // namespace

// `firstScene` is taken by value because the coroutine uses it after the yield, when a caller's
// string behind a reference could be gone.
engine::SceneBuild buildStartupScene(engine::Scene&, std::string firstScene) {
    buildEventSystem();
    buildSoundManager();
    buildLevelManager();
    buildServices();
    buildDialog();
    co_yield 0.5f;
    // Last, so everything above exists before the first scene is loaded.
    buildLoadingManager(std::move(firstScene));
}

}  // namespace scenes
