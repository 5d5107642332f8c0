#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "hud/AutoRotate.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Rect.hpp"
#include "platform/ui/RectTransform.hpp"

namespace game {

// The garage's camera, on the camera's object: turns around what the garage shows, within limits of
// height and distance, and keeps all of it inside a part of the screen (beside the stat bars, say),
// whatever the screen's shape and however long the car. The stand's slow turn waits while the player
// touches the view.
class FreeCamera : public engine::Component {
  public:
    // What to keep in view: an upright cylinder, which a car turning on its stand never leaves.
    struct Subject {
        engine::Vec3 base;  // the middle of the bottom
        float radius = 0.0f;
        float height = 0.0f;

        engine::Vec3 center() const { return base + engine::Vec3{0.0f, height * 0.5f, 0.0f}; }
    };

    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
    };

    // Degrees above the horizon the view may look down from.
    static constexpr float kMinPitch = 3.0f;
    static constexpr float kMaxPitch = 45.0f;
    // Distance as a share of the one that frames the subject.
    static constexpr float kMinZoom = 0.6f;
    static constexpr float kMaxZoom = 1.8f;
    // A drag across the whole width of the screen turns the view this far.
    static constexpr float kDegreesPerScreenWidth = 240.0f;
    // After a touch the stand waits this long (real seconds) before it turns again.
    static constexpr float kResumeDelay = 1.5f;

    // Answers what the garage shows now; nothing keeps the camera where it is.
    std::function<std::optional<Subject>()> subject;
    // Parts of the screen to frame the subject in, by UI rectangles: the first one shown counts, the
    // whole screen when none is.
    std::vector<engine::Ref<engine::RectTransform>> frames;
    engine::Ref<AutoRotate> autoTurn;

    float yaw = 0.0f;     // the heading the camera looks along, degrees
    float pitch = 12.0f;  // degrees down from the horizon
    float zoom = 1.0f;

    void orbit(engine::Vec2 pixels);
    // Below 1 comes closer.
    void zoomBy(float factor);
    void setTouched(bool touched);
    bool touched() const { return touched_; }

    void update() override;
    void lateUpdate() override;
    void references(engine::ReferenceVisitor& visit) override;

    // The camera pose that looks at the subject's centre from `distance`, with the centre landing on
    // `aim` (the frame's centre, -1..1 both ways across the screen).
    static Pose poseFor(const Subject& subject, const engine::Camera& camera, float aspect, engine::Vec2 aim,
                        float yaw, float pitch, float distance);
    // The nearest distance at which all of the subject lies inside `frame` of a screen of `screen`
    // pixels.
    static float framingDistance(const Subject& subject, const engine::Camera& camera, engine::Rect frame,
                                 engine::Vec2 screen, float pitch);

  private:
    engine::Rect frameRect(engine::Vec2 screen) const;

    bool touched_ = false;
    float resumeIn_ = 0.0f;
    // The framing glides when the car or the frame changes.
    bool placed_ = false;
    float distance_ = 0.0f;
    engine::Vec2 aim_;
};

}  // namespace game
