#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Quaternion.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"
#include "vehicle/CamLocation.hpp"
#include "vehicle/CarCameraRig.hpp"

namespace game {

// One camera of a car's rig.
struct CarCamera {
    std::string camName;  // "Exterior" selects the exterior behaviour
    engine::Ref<engine::Camera> camera;
    float rotateDamping = 10.0f;
    CamLocation camLocation = CamLocation::Exterior;
    bool showDashboards = false;
    engine::Vec3 startPos;
    engine::Quat startRotation;

    engine::Transform* transform() const { return camera ? &camera->transform() : nullptr; }
    // Records the camera's local pose as its place in the rig.
    void Start();
    void setPosition(engine::Vec3 localPosition);
    void setRotation(engine::Quat localRotation);
};

// The camera rig of a car: a group that follows the car with damped rotation, holding the cameras the
// player cycles through with a gliding switch.
class CarCameras : public CarCameraRig {
  public:
    float camChangeSpeed = 5.0f;
    std::vector<CarCamera> cameras;

    // On the highway roads the exterior view lines up with the road: the rotation of the road's part
    // group while a highway kind runs, none otherwise. The highway fills it in.
    static inline std::function<std::optional<engine::Quat>()> highwayRoadRotation;

    const CarCamera& activeCam() const { return cameras[active_]; }

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override;

    // Switches to the next camera (the HUD's camera button).
    void CamChange();

  private:
    engine::Routine cameraChange();
    void followCar(const CarCamera& camera, const std::optional<engine::Quat>& road);

    std::size_t active_ = 0;
    engine::RoutineHandle _CameraChange;
};

}  // namespace game
