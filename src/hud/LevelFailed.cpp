/*
 * Silences the player car and freezes scaled time, then fills and opens the panel before asking
 * for the advert; a missing car or panel part is skipped without stopping the rest.
 */
#include "hud/LevelFailed.hpp"

#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/time/Time.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

void LevelFailed::Init(const std::string& reason, const std::string& mode, engine::SpriteHandle ico) const {
    if (CarMovement* car = CarMovement::playerCar.get()) car->silence();
    engine::Time::setTimeScale(0.0f);
    if (title) title->setText(mode);
    if (panelTitle) panelTitle->setText(reason);
    if (icon) icon->setSprite(std::move(ico));
    if (panel) panel->setActive(true);
    engine::adverts().showInterstitial();
}

}  // namespace game
