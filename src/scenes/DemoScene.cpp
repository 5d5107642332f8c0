/*
 * Builds a ground plate, a ring road and a car made of simple shapes, then drives the car round
 * the road until a timed routine quits the engine. Once the scene is built, two things run side by
 * side in the car's component: the per-frame update that moves it, and the routine that counts
 * laps by waiting, not by looking at the heading. Road and car compute their points with the same
 * formula, so the road's radius and the driver's must agree.
 */
#include "scenes/DemoScene.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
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
        // A 2 s lap gives 180 degrees a second, so a frame of 0.02 s turns the car by 3.6 degrees.
        // lapSeconds must not be zero.
        heading_ = wrapAngle360(heading_ + 360.0f / lapSeconds * Time::deltaTime());
        // The position follows from the heading: the circle's centre, the origin, stays one radius
        // to the car's right, so the car always faces along the circle.
        transform().setPosition(headingRight(heading_) * -radius);
        transform().setEulerAngles({0.0f, heading_, 0.0f});
    }

  private:
    Routine reportLaps() {
        // With 2 s laps and a 6 s run, laps 1 to 3 pass the test (3 * 2 <= 6); lap 4 fails it and
        // the run ends.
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

GameObject& part(const char* name, Transform& parent, MeshPtr mesh, Color color, Vec3 position) {
    GameObject& object = GameObject::create(name);
    object.transform().setParent(&parent, false);
    object.transform().setLocalPosition(position);
    object.addComponent<MeshRenderer>(std::move(mesh), color);
    return object;
}

// A small car: body, cabin and four wheels, about 4 m long, standing on y = 0.
void buildCarModel(Transform& car) {
    part("Body", car, meshes::box({1.8f, 0.55f, 4.0f}), {0.80f, 0.10f, 0.08f, 1.0f}, {0.0f, 0.6f, 0.0f});
    part("Cabin", car, meshes::box({1.5f, 0.5f, 2.0f}), {0.20f, 0.24f, 0.30f, 1.0f}, {0.0f, 1.12f, -0.3f});
    // One mesh serves all four wheels. Their centre height equals the radius, 0.36, so they touch
    // y = 0.
    MeshPtr wheel = meshes::cylinder(0.36f, 0.3f, 20);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f})
            part("Wheel", car, wheel, {0.08f, 0.08f, 0.09f, 1.0f}, {x, 0.36f, z})
                .transform()
                .setLocalEulerAngles({0.0f, 0.0f, 90.0f});
}

std::vector<Vec3> circle(float radius, int points) {
    std::vector<Vec3> line;
    // The loop includes i = points, so the last point lands on the first and closes the strip: 64
    // steps give 65 points.
    for (int i = 0; i <= points; ++i)
        line.push_back(headingRight(360.0f * i / points) * -radius);
    return line;
}

}  // namespace

SceneBuild buildDemoScene(Scene&) {
    GameObject& ground = GameObject::create("Ground");
    ground.transform().setLocalScale({40.0f, 1.0f, 40.0f});
    ground.transform().setPosition({0.0f, -0.05f, 0.0f});
    ground.addComponent<MeshRenderer>(meshes::box({1.0f, 0.1f, 1.0f}), Color{0.33f, 0.52f, 0.28f, 1.0f});
    GameObject& road = GameObject::create("Road");
    // Just above the plate, whose top is at y = 0, so the two surfaces don't compete for the same
    // depth.
    road.transform().setPosition({0.0f, 0.01f, 0.0f});
    road.addComponent<MeshRenderer>(meshes::roadStrip(circle(10.0f, 64), 3.2f),
                                    Color{0.22f, 0.22f, 0.24f, 1.0f})
        .castShadows = false;
    co_yield 0.5f;
    GameObject& car = GameObject::create("Car");
    car.setTag("Player");
    car.addComponent<CircleDriver>();
    buildCarModel(car.transform());

    GameObject& camera = GameObject::create("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 13.0f, -22.0f});
    camera.transform().lookAt(Vec3::zero());
    camera.addComponent<Camera>();
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles({45.0f, 60.0f, 0.0f});  // from the left and behind: shadows show
    sun.addComponent<Light>();
}

}  // namespace scenes
