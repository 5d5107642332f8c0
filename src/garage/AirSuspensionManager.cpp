/*
 * Each frame finds the shown car's air suspension, loads its heights if it is a different one,
 * moves them for the held buttons, stores them and puts them on the wheels. Loading has to come
 * before moving and storing, because the two heights are shared by whichever suspension is shown.
 */
#include "garage/AirSuspensionManager.hpp"

#include "garage/CarProperties.hpp"
#include "garage/UpgradeItems.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace game {
namespace {

using Heights = Constants::SUSPENSION_HEIGHT;

// Moves a height towards its end; true while it has not arrived.
bool moveTowardsEnd(float& height, float end, float step) {
    // The exact comparison relies on moveTowards returning `end` itself once it is within a step;
    // the frame that arrives already counts as still.
    height = engine::moveTowards(height, end, step);
    return height != end;
}

}  // namespace

void AirSuspensionManager::awake() {
    source = getComponent<engine::AudioSource>();
}

void AirSuspensionManager::onEnable() {
    // Forgetting the owner makes update() load afresh even when no air suspension is shown yet.
    loaded_.reset();
    if (const Suspension* suspension = airSuspension()) load(*suspension);
}

// No update() follows while disabled, so the sound has to be stopped here.
void AirSuspensionManager::onDisable() {
    setSound(false);
}

const Suspension* AirSuspensionManager::airSuspension() const {
    CarProperties* car = shownCarProperties ? shownCarProperties() : nullptr;
    const Suspension* suspension = car ? car->activeSuspension() : nullptr;
    return suspension && suspension->air ? suspension : nullptr;
}

void AirSuspensionManager::load(const Suspension& suspension) {
    frontDistance = suspension.airFrontHeight();
    rearDistance = suspension.airRearHeight();
    loaded_.emplace(suspension.id, suspension.carId);
    // An empty `stored_` equals no pair, so the first store() after a load always writes.
    stored_.reset();
}

void AirSuspensionManager::update() {
    const Suspension* suspension = airSuspension();
    if (!suspension) {
        setSound(false);
        return;
    }
    // The car id counts too, as one suspension id may be fitted to several cars. When the same
    // pair returns after a gap, the heights in memory carry on without a reload.
    if (!loaded_ || loaded_->first != suspension->id || loaded_->second != suspension->carId)
        load(*suspension);
    setSound(moveHeights());
    store(*suspension);
    apply();
}

bool AirSuspensionManager::moveHeights() {
    const float step = sensitivity * engine::Time::unscaledDeltaTime();
    bool moving = false;
    if (frontIncrease) moving = moveTowardsEnd(frontDistance, Heights::MAX, step);
    // The call stands left of `||` so that it runs even when `moving` is already true; the other
    // way round, a second held button would be skipped.
    if (frontDecrease) moving = moveTowardsEnd(frontDistance, Heights::MIN, step) || moving;
    if (rearIncrease) moving = moveTowardsEnd(rearDistance, Heights::MAX, step) || moving;
    if (rearDecrease) moving = moveTowardsEnd(rearDistance, Heights::MIN, step) || moving;
    return moving;
}

void AirSuspensionManager::setSound(bool moving) {
    if (!source) return;
    // Starts only when silent, otherwise the sound would restart on every moving frame.
    if (moving && !source->isPlaying()) source->play();
    if (!moving && source->isPlaying()) source->stop();
}

void AirSuspensionManager::store(const Suspension& suspension) {
    const std::pair heights{frontDistance, rearDistance};
    if (stored_ == heights) return;
    suspension.setAirFrontHeight(frontDistance);
    suspension.setAirRearHeight(rearDistance);
    stored_ = heights;
}

void AirSuspensionManager::apply() const {
    // Called without a test for an empty function: update() gets here only after airSuspension()
    // has found a car through it.
    CarProperties* car = shownCarProperties();
    CarMovement* movement = car ? car->getCarMovement() : nullptr;
    if (!movement) return;
    movement->wheels.setFrontSuspensionHeight(frontDistance);
    movement->wheels.setRearSuspensionHeight(rearDistance);
}

}  // namespace game
