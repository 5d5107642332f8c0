#include "scenes/DemoScene.hpp"

#include <cstdio>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace scenes {
namespace {

using namespace engine;

// Drives its object around a circle and reports each lap from a timed routine.
class CircleDriver : public Component {
public:
    float radius = 10.0f;
    float lapSeconds = 2.0f;
    float runSeconds = 6.0f;

    void start() override { startRoutine(reportLaps()); }

    void update() override {
        heading_ = wrapAngle360(heading_ + 360.0f / lapSeconds * Time::deltaTime());
        transform().setPosition(headingRight(heading_) * -radius);
        transform().setEulerAngles({0.0f, heading_, 0.0f});
    }

private:
    Routine reportLaps() {
        for (int lap = 1; lap * lapSeconds <= runSeconds; ++lap) {
            co_await waitForSeconds(lapSeconds);
            Vec3 p = transform().position();
            char line[96];
            std::snprintf(line, sizeof line, "demo: lap %d at %.1f s, car at (%.1f, %.1f, %.1f)", lap,
                          Time::time(), p.x, p.y, p.z);
            log::info(line);
        }
        log::info("demo: done");
        Engine::current().quit();
    }

    float heading_ = 0.0f;
};

}  // namespace

SceneBuild buildDemoScene(Scene&) {
    GameObject& ground = GameObject::create("Ground");
    ground.transform().setLocalScale({40.0f, 1.0f, 40.0f});
    co_yield 0.5f;
    GameObject& car = GameObject::create("Car");
    car.setTag("Player");
    car.addComponent<CircleDriver>();
}

}  // namespace scenes
