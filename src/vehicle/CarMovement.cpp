/*
 * Drives a car frame by frame: update checks for a wreck, then turns the driver's input into gear,
 * torque, brakes, steering, dials and engine pitch. gearUpOrDown sets the current gear and its
 * speed band, which getSpeed, the shifting rules and the torque limit all rely on. fixedUpdate
 * keeps the velocity from which onCollisionEnter works out damage, and wreckCheck leads from lost
 * health to a repair offer or the end of the drive. Skid marks run beside this in one routine per
 * wheel. A Menu car skips start's set-up and is only held on its brake.
 */
#include "vehicle/CarMovement.hpp"

#include <algorithm>
#include <cmath>

#include "localisation/LanguageManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"
#include "services/SettingsManager.hpp"
#include "services/SoundManager.hpp"

namespace game {
namespace {

// Gives the light only while it is lit, otherwise null. update passes this when it releases the
// brake; footBrake uses the opposite, unlit, when it applies it.
CarLight* lit(CarLight& light) {
    return light.getStatus() == LightStatus::On ? &light : nullptr;
}
CarLight* unlit(CarLight& light) {
    return light.getStatus() == LightStatus::On ? nullptr : &light;
}

// The result is empty when there is no LanguageManager.
std::string text(std::string_view key) {
    LanguageManager* language = LanguageManager::instance();
    return language ? language->GetKeyValue(key, TextTransform::Default) : std::string();
}

// Skid marks follow the graphics quality: none at the lowest.
bool skidMarksAtThisQuality() {
    // Without a SettingsManager the stored quality decides: 1 draws no marks, 2 does.
    return SettingsManager::instance ? SettingsManager::instance->skidMarks()
                                     : engine::settings().getInt(SettingsManager::kQualityKey,
                                                                 SettingsManager::kDefaultQuality) > 1;
}

}  // namespace

void CarMovement::awake() {
    if (gameMode == GameMode::GamePlay) registerPlayerCar();
    carRb = getComponent<engine::Rigidbody>();
    if (carRb && carConfig.CenterOfMass) carRb->setCenterOfMass(carConfig.CenterOfMass->localPosition());
    wheels.Start();
}

// Only GamePlay cars come here, so a showroom car neither replaces nor destroys the driven one.
void CarMovement::registerPlayerCar() {
    // The game activates one player car per drive; a stale one from before gives way.
    if (playerCar && playerCar.get() != this) engine::GameObject::destroy(playerCar->gameObject());
    playerCar = engine::Ref<CarMovement>(*this);
}

void CarMovement::start() {
    if (gameMode == GameMode::Menu) return;
    carSounds.Start();
    interiorRpmMeter.recordStartAngle();
    interiorSpeedMeter.recordStartAngle();
    // Shifts nothing, but works out the speed band of the starting gear, which update needs from
    // its first frame.
    gearUpOrDown(GearUpDown::none);
    startSkidMarks();
}

// Speed in km/h without direction, cut off at the top of the current gear: 20 m/s is 72, but reads
// 60 in a gear that ends at 60. A car at or beyond its band top therefore reads exactly
// currentGearMaxSpeed.
float CarMovement::getSpeed() const {
    if (!carRb) return 0.0f;
    return engine::clamp(carRb->velocity().magnitude() * 3.6f, 0.0f, currentGearMaxSpeed);
}

// Gear -1 is reverse and 0 is first. A forward gear's band starts where the one below ends: with
// torque 600, final drive 3 and ratios 4 and 2 the widths are 50 and 100, so gear 1 covers 50 to
// 150 km/h.
void CarMovement::gearUpOrDown(GearUpDown gearUpDown) {
    const Gear& gear = carConfig.GearSettings;
    if (gearUpDown == GearUpDown::up) ++currentGear;
    if (gearUpDown == GearUpDown::down) --currentGear;
    // A shift past either end keeps the gear and works out the same band again. The cast keeps the
    // comparison with -1 signed.
    currentGear = std::clamp(currentGear, -1, static_cast<int>(gear.GearboxGearRatio.size()) - 1);
    currentGearMaxSpeed = 0.0f;
    previousGearMaxSpeed = 0.0f;
    if (currentGear < 0) {
        currentGearMaxSpeed = gear.bandWidth(carConfig.EngineTorque, gear.ReverseGearRatio);
    } else {
        for (int i = 0; i <= currentGear; ++i) {
            currentGearMaxSpeed += gear.bandWidth(carConfig.EngineTorque, gear.GearboxGearRatio[i]);
            if (i < currentGear) previousGearMaxSpeed = currentGearMaxSpeed;
        }
    }
    // Set on every call, because a CarLight begins with status On and must be turned off for a
    // forward gear.
    lights.reverseLight.statusChange(currentGear == -1 ? StatusChange::On : StatusChange::Off);
}

void CarMovement::update() {
    wheels.setWheelPositions();
    carSounds.UpdateInit();
    // Counts down before the early returns below, so the grace time after a collision also passes
    // while the car is wrecked.
    collisionTime -= engine::Time::deltaTime();
    if (gameMode == GameMode::Menu) {
        wheels.setFootBreakeForce(kMenuBrakeTorque, &lights.breakeLight);
        return;
    }
    if (wreckCheck()) return;
    const DriverInput input = hooks.driver ? hooks.driver() : DriverInput{};
    const float pedal = input.pedal;
    if (hooks.closeOvertakes) hooks.closeOvertakes();
    pedalAudioTarget_ = pedal;
    // Speed and band are noted before shiftGears can change them, because the rpm dial needs a
    // matching pair. At 50 km/h in a band of 0 to 50 the dial stands at maximum; measured against
    // the next band, 50 to 150, it would drop to idle.
    const float speed = getSpeed();
    const float bandBottomThen = previousGearMaxSpeed;
    const float bandTopThen = currentGearMaxSpeed;
    // The brake is released first each frame, and pedalDrive applies it again if the pedal brakes.
    wheels.setFootBreakeForce(0.0f, lit(lights.breakeLight));
    // Must come before pedalDrive, where the meaning of the pedal depends on whether the car is in
    // reverse.
    shiftGears(input);
    const float drive = pedalDrive(pedal);
    // No torque at the band top, so the car cannot outrun its gear.
    wheels.setForce(getSpeed() < currentGearMaxSpeed ? drive * carConfig.EngineTorque : 0.0f);
    handBrake(input.handBrake);
    steer(input);
    updateDials(speed, bandBottomThen, bandTopThen);
    updateEnginePitch(input.pedalAudio);
}

void CarMovement::shiftGears(const DriverInput& input) {
    switch (carConfig.gearType) {
        case GearTypes::FullAutomatic:
            shiftFullAutomatic(input.pedal);
            break;
        case GearTypes::Manuel:
            shiftManuel(input);
            break;
        case GearTypes::RealAutomatic:
            shiftRealAutomatic(input);
            break;
    }
}

// Forward gears follow the speed alone. Between first and reverse the pedal decides, and only near
// standstill. The gear check in the first test keeps a car at the top of its reverse band from
// jumping into first.
void CarMovement::shiftFullAutomatic(float pedal) {
    if (currentGear >= 0 && getSpeed() >= currentGearMaxSpeed)
        gearUpOrDown(GearUpDown::up);
    else if (pedal > 0.0f && currentGear == -1 && getSpeed() < kStandstillSpeed)
        gearUpOrDown(GearUpDown::up);
    // Uses the band left by a shift just above: at 52 km/h a car that moved up from 0 to 50 into
    // 50 to 150 stays there.
    if (currentGear >= 1 && getSpeed() <= previousGearMaxSpeed)
        gearUpOrDown(GearUpDown::down);
    else if (pedal < 0.0f && currentGear == 0 && getSpeed() < kStandstillSpeed)
        gearUpOrDown(GearUpDown::down);
}

// No speed is checked here. With both buttons pressed the shifts cancel out, except in the top
// gear, where the upward one has no effect and the car ends one gear lower.
void CarMovement::shiftManuel(const DriverInput& input) {
    if (input.shiftUp) gearUpOrDown(GearUpDown::up);
    if (input.shiftDown) gearUpOrDown(GearUpDown::down);
}

// Forward gears shift by speed as in FullAutomatic, but changing between first and reverse takes a
// shift button near standstill.
void CarMovement::shiftRealAutomatic(const DriverInput& input) {
    if (currentGear >= 0) {
        if (getSpeed() >= currentGearMaxSpeed) gearUpOrDown(GearUpDown::up);
        if (currentGear >= 1 && getSpeed() <= previousGearMaxSpeed) gearUpOrDown(GearUpDown::down);
    }
    if (input.shiftUp && currentGear == -1 && getSpeed() < kStandstillSpeed) gearUpOrDown(GearUpDown::up);
    if (input.shiftDown && currentGear == 0 && getSpeed() < kStandstillSpeed) gearUpOrDown(GearUpDown::down);
}

// Returns the signed share of engine torque, or 0 after applying the foot brake. In reverse a
// pedal of -1 gives -1 with FullAutomatic, while the other types need a pedal of 1 for the same
// result.
float CarMovement::pedalDrive(float pedal) {
    const bool reverse = currentGear == -1;
    bool braking;
    float drive;
    if (carConfig.gearType == GearTypes::FullAutomatic) {
        // In reverse the brake pedal drives backwards.
        braking = reverse ? pedal > 0.0f : pedal < 0.0f;
        drive = pedal;
    } else {
        // The throttle drives backwards in reverse.
        braking = pedal < 0.0f;
        drive = reverse ? -pedal : pedal;
    }
    if (!braking) return drive;
    footBrake();
    return 0.0f;
}

// Brakes with the full BreakePower however far the pedal is pressed: -0.2 brakes as hard as -1.
void CarMovement::footBrake() {
    wheels.setFootBreakeForce(carConfig.BreakePower, unlit(lights.breakeLight));
    pedalAudioTarget_ = 0.0f;
}

// Called in every driven frame, so letting go passes a force of 0.
void CarMovement::handBrake(bool held) {
    const float force = hooks.brakeForce ? hooks.brakeForce() : 0.0f;
    wheels.setHandBreakeForce(held ? force : 0.0f);
}

void CarMovement::steer(const DriverInput& input) {
    const float maxSpeed = hooks.maxSpeed ? hooks.maxSpeed() : 0.0f;
    // With a top speed of 200, a car at 50 km/h keeps 0.75 of its steering, so an input of 1 turns
    // the wheels 22.5 degrees. The lower limit keeps some steering at top speed, and the check
    // avoids dividing by 0.
    const float share =
        maxSpeed > 0.0f ? engine::clamp(1.0f - getSpeed() / maxSpeed, kTopSpeedSteering, 1.0f) : 1.0f;
    wheels.setSteerAngle(share * input.steering * CarConfig::MaxSteerAngle);
    if (auto* wheel = carConfig.steeringWheelTrans.get()) {
        engine::Vec3 angles = wheel->localEulerAngles();
        // Set from the input rather than added up, so the wheel returns to centre with it: 0.5
        // gives -250 degrees.
        angles.z = -(input.steeringWheel * CarConfig::WheelSteeringMaxAngle);
        wheel->setLocalEulerAngles(angles);
    }
}

void CarMovement::updateDials(float speed, float bandBottomThen, float bandTopThen) {
    // At 100 km/h in a band of 50 to 150 the share is 0.5, which shows 4000 rpm between an idle of
    // 1000 and a maximum of 7000. An empty band shows idle.
    const float band = bandTopThen - bandBottomThen;
    const float share = band > 0.0f ? (speed - bandBottomThen) / band : 0.0f;
    interiorRpmMeter.setRpmValue(share * (carConfig.MaxEngineRPM - carConfig.IdleRPM) + carConfig.IdleRPM);
    interiorSpeedMeter.setSpeedValue(getSpeed());
}

// Runs after updateDials because it reads the rpm dial. The pedal counts the same in both
// directions and never below 0.1, and the pitch never falls below 0.3.
void CarMovement::updateEnginePitch(float pedalAudio) {
    const float throttle = engine::clamp(std::fabs(pedalAudio), 0.1f, 1.0f);
    const float pitch = std::max(interiorRpmMeter.getValue() * throttle, 0.0f) + 0.3f;
    const CamLocation camera = hooks.activeCamera ? hooks.activeCamera() : CamLocation::Exterior;
    if (engine::AudioSource* source = carSounds.getAudioSource(camera)) source->setPitch(pitch);
}

void CarMovement::references(engine::ReferenceVisitor& visit) {
    carConfig.references(visit);
    lights.references(visit);
    wheels.references(visit);
    carSounds.references(visit);
    visit(interiorRpmMeter.rpmDashboardLine, interiorSpeedMeter.speedDashboardLine, carRb, skidMark);
    visit(skidmarkAudioList);
}

// Kept for onCollisionEnter, since the body's own velocity may already be changed by the impact
// when that is called.
void CarMovement::fixedUpdate() {
    if (carRb) velocityBeforeStep_ = carRb->velocity();
}

void CarMovement::onCollisionEnter(const engine::Collision&) {
    const HealthBarHooks& bar = hooks.health;
    // While the grace time runs, further contacts do no damage, so a crash with several contacts
    // counts once.
    if (gameMode == GameMode::GamePlay && bar.Activated && bar.Activated() && collisionTime <= 0.0f) {
        collisionTime = kCollisionGrace;
        // Damage grows with the square of the speed: 20 m/s costs four times as much as 10.
        carHealth -= kDamagePerSquaredSpeed * velocityBeforeStep_.sqrMagnitude();
        if (bar.SetValue && bar.maxValue) bar.SetValue(carHealth / kFullHealth * bar.maxValue());
    }
    // Whatever the bar, a contact ends the drift chain.
    if (hooks.Drift) hooks.Drift(true);
}

// The bar drains after the fatal contact, so the car drives on until it has run down; a frozen or
// slowed game is never wrecked.
bool CarMovement::wreckCheck() {
    const HealthBarHooks& bar = hooks.health;
    // Both bar and health must be used up. Health alone is not enough while the bar still drains,
    // and after a repair the full health prevents a second wreck while the bar is still rising
    // from 0.
    if (!bar.getValue || bar.getValue() > 0.0f || carHealth > 0.0f || engine::Time::timeScale() != 1.0f)
        return false;
    if (!hooks.FinishNumerator) {
        // Here ended_ only makes sure that the warning is logged once.
        if (!ended_)
            engine::log::warning("CarMovement: the car is wrecked, but no game manager ends the drive");
        ended_ = true;
        return false;
    }
    // The ending is already under way; true keeps the driver's input from being read.
    if (ended_) return true;
    if (!rewardUsed && hooks.RebirthShow && engine::adverts().isRewardedVideoReady()) {
        // The answer may come after the car is destroyed, so the callback holds a Ref and checks
        // it.
        const engine::Ref<CarMovement> self(*this);
        // The panel ignores the request while an offer is open, so this may run every frame.
        hooks.RebirthShow(text("REPAIR_CAR"), [self](bool completed) {
            if (self) self->repair(completed);
        });
        return true;
    }
    failureEnding();
    return true;
}

void CarMovement::repair(bool completed) {
    if (!completed) {
        failureEnding();
        return;
    }
    // Set only for a completed offer, which allows one repair per drive.
    rewardUsed = true;
    engine::Time::setTimeScale(1.0f);
    carHealth = kFullHealth;
    const HealthBarHooks& bar = hooks.health;
    if (bar.SetValue && bar.maxValue) bar.SetValue(carHealth / kFullHealth * bar.maxValue());
    // Upright, facing along the road.
    transform().setEulerAngles(engine::Vec3::zero());
    // Both velocities are cleared so that the car starts from rest and does not go on tumbling.
    if (carRb) {
        carRb->setVelocity(engine::Vec3::zero());
        carRb->setAngularVelocity(engine::Vec3::zero());
    }
}

void CarMovement::failureEnding() {
    if (ended_ || !hooks.FinishNumerator) return;
    // Set before FinishNumerator is called, so that neither wreckCheck nor repair can start a
    // second ending.
    ended_ = true;
    engine::log::info("Araç Fazla Hasar Aldı");
    // A paid free ride ends here, without the failure sound and panel.
    if (hooks.freeRidePayout) {
        hooks.FinishNumerator(hooks.freeRidePayout);
        return;
    }
    if (SoundManager::instance) SoundManager::instance->PlayFailed();
    // The hook and title are copied into the callback, so it does not need the car to exist when
    // the slow stop is over.
    const std::function<void(const std::string&)> failed = hooks.levelFailed;
    const std::string title = text("CRASH_FAILED");
    hooks.FinishNumerator([failed, title] {
        if (failed) failed(title);
    });
}

// Destroys the sources instead of muting them, so this cannot be undone for existing marks. The
// list keeps its entries; endSkidMark drops the empty ones.
void CarMovement::SkidmarkAudioMute() {
    for (engine::Ref<engine::AudioSource>& source : skidmarkAudioList)
        if (source) engine::GameObject::destroy(*source);
}

void CarMovement::silence() {
    carSounds.Mute();
    SkidmarkAudioMute();
}

void CarMovement::startSkidMarks() {
    // Without the routines the slides are not scored for the drift chain either.
    if (hooks.skidMarks && !hooks.skidMarks()) return;
    for (Wheel* wheel : wheels.all())
        if (wheel->wheelCollider) startRoutine(wheelSkid(*wheel));
}

// One mark per slide: drawn while the wheel slides on the ground, left on the road when the slide ends,
// a new routine waiting for the next slide. At the lowest quality nothing is drawn, but the slides still
// score in the drift task.
engine::Routine CarMovement::wheelSkid(Wheel& wheel) {
    // The routine holds a reference to its Wheel across frames, so the wheels must stay in place
    // while it runs.
    engine::Ref<engine::GameObject> mark;
    engine::Ref<engine::AudioSource> audio;
    if (skidMarksAtThisQuality() && wheel.wheelCollider) {
        if (engine::GameObject* made = newSkidMark(*wheel.wheelCollider)) {
            mark = engine::Ref<engine::GameObject>(*made);
            if (auto* source = made->getComponent<engine::AudioSource>()) {
                audio = engine::Ref<engine::AudioSource>(*source);
                skidmarkAudioList.push_back(audio);
            }
        }
    }
    for (;;) {
        // Fetched anew each frame, as the collider may have gone since the last one.
        const engine::WheelCollider* collider = wheel.wheelCollider.get();
        if (!collider) co_return;
        engine::WheelHit hit;
        const bool grounded = collider->GetGroundHit(hit);
        // A wheel in the air counts as not slipping, so a jump ends the mark.
        const float slip = grounded ? std::fabs(hit.sidewaysSlip) : 0.0f;
        if (slip > kDriftSlip && hooks.Drift) hooks.Drift(false);
        if (mark && slip > kSkidSlip) {
            auto* line = mark->getComponent<engine::LineRenderer>();
            const engine::Vec3 point = hit.point + engine::Vec3::up() * kSkidLift;
            // A frozen slide (pause) adds nothing new.
            if (line && (line->positionCount() == 0 || line->positions().back() != point))
                line->addPosition(point);
            // Being active also records that a slide has begun; the branch below ends only a mark
            // that was shown.
            mark->setActive(true);
            if (audio && SoundManager::instance) {
                // Volume and mute are read each frame, so a changed setting is heard during the
                // slide.
                audio->setVolume(SoundManager::instance->GetSoundVolume() * kSkidVolume);
                if (SoundManager::instance->sfxSource)
                    audio->setMute(SoundManager::instance->sfxSource->mute());
            }
        } else if (mark && mark->activeSelf()) {
            // This starts the wheel's next routine, so the current one has to finish or two would
            // serve the same wheel.
            endSkidMark(*mark, wheel);
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// The mark is a child of the wheel's mount and moves with it until endSkidMark detaches it. It
// stays inactive until the wheel slides, and is null without a skidMark to copy.
engine::GameObject* CarMovement::newSkidMark(engine::WheelCollider& wheel) {
    if (!skidMark) return nullptr;
    engine::Transform& mount = wheel.transform();
    engine::GameObject& mark =
        engine::GameObject::instantiate(*skidMark, mount.position(), engine::Quat::identity(), &mount);
    mark.setActive(false);
    if (auto* line = mark.getComponent<engine::LineRenderer>()) {
        line->clear();
        line->setWidth(carConfig.skidmarkWidth);
    }
    mark.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // Lowers the mark to the bottom of the wheel along the mount's own up direction: a level mount
    // at height 0.5 with radius 0.35 puts it at 0.15.
    mark.transform().setPosition(mount.position() - mount.up() * wheel.radius());
    return &mark;
}

void CarMovement::endSkidMark(engine::GameObject& mark, Wheel& wheel) {
    auto* audio = mark.getComponent<engine::AudioSource>();
    // The mark outlives the slide, so its sound is silenced now.
    if (audio) audio->setVolume(0.0f);
    startRoutine(wheelSkid(wheel));
    engine::GameObject::destroy(mark, kSkidMarkLife);
    // Drops this slide's source and those already destroyed, so the list does not grow with each
    // slide. The next mark's source is a different one and stays.
    std::erase_if(skidmarkAudioList, [audio](const engine::Ref<engine::AudioSource>& source) {
        return !source || source.get() == audio;
    });
    // The mark stays where it was drawn.
    mark.transform().setParent(nullptr, true);
}

}  // namespace game
