/*
 * Adds the drift text and the time gauge to the HUD and returns references to both for the tasks
 * to drive.
 */
#include "scenes/TaskDisplays.hpp"

#include "scenes/GameSprites.hpp"
#include "scenes/UiBuilder.hpp"

namespace scenes {
namespace {

constexpr engine::Color kDriftLabel{1.0f, 0.85f, 0.2f, 1.0f};
constexpr engine::Color kTimeGauge{0.3f, 0.8f, 1.0f, 1.0f};

}  // namespace

TaskDisplays buildTaskDisplays(engine::Transform& hud) {
    engine::Text& drift = ui::label(hud, "driftScoreText", ui::Place::at({0.5f, 0.5f}, {0, 260}, {700, 120}),
                                    "", 96, engine::TextAnchor::MiddleCenter, kDriftLabel);
    // Only the object is off; the text can still be set through the returned reference.
    drift.gameObject().setActive(false);
    // Placed from the middle of the HUD's top edge, 330 to the right and 100 down.
    engine::Image& gauge =
        ui::image(hud, "timeImage", ui::Place::at({0.5f, 1}, {330, -100}, {150, 150}), kTimeGauge);
    gauge.setSprite(GameSprites::ring());
    gauge.setType(engine::Image::Type::Simple);
    gauge.setFillMethod(engine::FillMethod::Radial360);
    gauge.setFillOrigin(engine::FillOrigin::Top);
    gauge.setFillAmount(0.0f);
    return {drift, gauge};
}

}  // namespace scenes
