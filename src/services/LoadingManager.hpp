#pragma once

#include <memory>
#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/SceneBuild.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/GraphicRaycaster.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
class Scene;
}

namespace game {

// Every change of scene goes through here: the loading screen with its progress, the background load,
// a minimum time on screen, and the time scale back at 1 afterwards. Lives for the whole game.
class LoadingManager : public engine::Component {
  public:
    static inline engine::Ref<LoadingManager> instance;

    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::Animator> loadingCanvasAnimator;
    float minLoadTime = 1.0f;  // real seconds on screen after the load has finished
    std::string StartScene;
    engine::Ref<engine::RectTransform> valueShape;
    engine::Ref<engine::GraphicRaycaster> raycaster;

    // Degrees per real second the shape turns while the screen is up (clockwise on screen).
    static constexpr float kSpinSpeed = -50.0f;
    // Added to each animation's length before the screen goes on.
    static constexpr float kAnimationPause = 0.2f;

    void awake() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(loadingCanvas, progressText, progressBar, loadingCanvasAnimator, valueShape, raycaster);
    }

    // Starts the load and returns at once.
    void LoadScene(const std::string& name, bool playStartAnimation, bool playFinishAnimation);
    engine::Scene& getActiveScene() const;
    void setTexts(const engine::AsyncOperation& operation);

  private:
    engine::Routine loading(std::string name, bool playStartAnimation, bool playFinishAnimation);
    engine::Routine spinning();
    float animate(const char* trigger);
    void setPointerInput(bool on);
};

}  // namespace game
