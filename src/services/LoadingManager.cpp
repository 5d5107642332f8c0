/*
 * Runs a scene change as two routines side by side: one takes the screen through show, load,
 * minimum wait and hide, while the other turns the shape every frame. The turning routine has no
 * end of its own, so the loading routine stops it as its last act. Waits are in real time, because
 * the game may be paused with a time scale of 0 when the change begins.
 */
#include "services/LoadingManager.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"

namespace game {

void LoadingManager::awake() {
    if (loadingCanvas) raycaster = loadingCanvas->getComponent<engine::GraphicRaycaster>();
    engine::Time::setTargetFrameRate(60);
    // A duplicate stops here and leaves the canvas as it is.
    if (!engine::registerSingleton(instance, *this, true)) return;
    if (progressBar) {
        // With a range of 0 to 1 the bar takes the operation's progress unscaled.
        progressBar->setMinValue(0.0f);
        progressBar->setMaxValue(1.0f);
    }
    if (loadingCanvas) {
        loadingCanvas->setActive(false);
        loadingCanvasAnimator = loadingCanvas->getComponent<engine::Animator>();
    }
}

void LoadingManager::start() {
    if (!StartScene.empty()) LoadScene(StartScene, true, true);
}

void LoadingManager::LoadScene(const std::string& name, bool playStartAnimation, bool playFinishAnimation) {
    startRoutine(spinning());
    // The routine takes the name by value, since it goes on running after the caller's string may
    // be gone.
    startRoutine(loading(name, playStartAnimation, playFinishAnimation));
}

engine::Scene& LoadingManager::getActiveScene() const {
    return engine::Engine::current().activeScene();
}

void LoadingManager::setTexts(const engine::AsyncOperation& operation) {
    float progress = operation.progress();
    // A progress of 0.456 becomes 45.6 and is shown as "46%".
    if (progressText) progressText->setText(std::to_string(engine::roundToInt(progress * 100.0)) + "%");
    if (progressBar) progressBar->setValue(progress);
}

void LoadingManager::setPointerInput(bool on) {
    if (raycaster) raycaster->setEnabled(on);
}

// Fires the screen's animation and gives how long to wait for it, in real time, so a paused game still
// gets through the screen.
float LoadingManager::animate(const char* trigger) {
    if (!loadingCanvasAnimator) return 0.0f;
    loadingCanvasAnimator->setTrigger(trigger);
    // A state of 0.5 s gives a wait of 0.7 s.
    return loadingCanvasAnimator->currentStateLength() + kAnimationPause;
}

engine::Routine LoadingManager::loading(std::string name, bool playStartAnimation, bool playFinishAnimation) {
    setPointerInput(false);
    // Text and bar are reset before the canvas appears, or the end of the previous load would show
    // for a moment.
    if (progressText) progressText->setText("0%");
    if (progressBar) progressBar->setValue(0.0f);
    if (loadingCanvas) loadingCanvas->setActive(true);
    if (playStartAnimation) co_await engine::waitForSecondsRealtime(animate("Show"));

    engine::adverts().showBanner();
    std::shared_ptr<engine::AsyncOperation> operation = engine::Engine::current().loadSceneAsync(name);
    setTexts(*operation);
    while (!operation->isDone()) {
        setTexts(*operation);
        co_await engine::nextFrame();
    }
    co_await engine::waitForSecondsRealtime(minLoadTime);

    setTexts(*operation);
    // The time scale is restored only now, so a game paused before the change does not start
    // running again during the load.
    engine::Time::setTimeScale(1.0f);
    setPointerInput(true);
    engine::adverts().hideBanner();
    if (playFinishAnimation) co_await engine::waitForSecondsRealtime(animate("Hide"));
    if (loadingCanvas) loadingCanvas->setActive(false);
    // Ends the spinning. It has to stay last, because this routine belongs to the same component
    // and is stopped too.
    stopAllRoutines();
}

engine::Routine LoadingManager::spinning() {
    for (;;) {
        if (valueShape)
            valueShape->setLocalRotationZ(valueShape->localRotationZ() +
                                          kSpinSpeed * engine::Time::unscaledDeltaTime());
        co_await engine::nextFrame();
    }
}

}  // namespace game
