/*
 * Builds a plain error screen from literal texts, so it needs no language data: a title, one line
 * for each problem passed in, advice and a Quit button. The button and the key watcher on the
 * canvas both lead to the engine's quit.
 */
#include "scenes/InstallFaultScene.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

using engine::Color;
using ui::Place;

class QuitOnBack : public engine::Component {
  public:
    void update() override {
        if (engine::Input::getKeyDown(engine::Key::Escape) ||
            engine::Input::getKeyDown(engine::Key::GamepadBack))
            engine::Engine::current().quit();
    }
};

}  // namespace

// `problems` is taken by value so that the strings live in the coroutine's own frame, however late
// its body runs.
engine::SceneBuild buildInstallFaultScene(engine::Scene&, std::vector<std::string> problems) {
    engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
    engine::Canvas& canvas = engine::Canvas::create("InstallFaultCanvas", 0);
    canvas.setReferenceResolution({1920.0f, 1080.0f});
    canvas.gameObject().addComponent<QuitOnBack>();
    engine::Transform& screen = canvas.transform();
    ui::image(screen, "Background", Place::fill(), Color{0.05f, 0.06f, 0.08f, 1.0f});
    ui::label(screen, "Title", Place::at({0.5f, 0.8f}, {0, 0}, {1700, 90}), "Redline Garage cannot start",
              64);
    float y = 0.62f;
    // The anchors step down 0.62, 0.53, 0.44 and so on. A step of 0.09 is about 97 units of the
    // 1080 reference height, more than a label's 70, so neighbouring lines don't overlap.
    for (const std::string& problem : problems) {
        ui::label(screen, "Problem", Place::at({0.5f, y}, {0, 0}, {1700, 70}), problem, 36);
        y -= 0.09f;
    }
    ui::label(screen, "Advice", Place::at({0.5f, 0.3f}, {0, 0}, {1700, 60}),
              "Install the game again to play. The log in the data folder has the details.", 32,
              engine::TextAnchor::MiddleCenter, Color{0.7f, 0.72f, 0.76f, 1.0f});
    engine::Button& quit = ui::button(screen, "QuitButton", Place::at({0.5f, 0.15f}, {0, 0}, {360, 100}),
                                      "Quit", Color{0.93f, 0.22f, 0.16f, 1.0f});
    quit.onClick.addListener([] { engine::Engine::current().quit(); });
    // Nothing is yielded here, so this statement alone makes the function a coroutine.
    co_return;
}

}  // namespace scenes
