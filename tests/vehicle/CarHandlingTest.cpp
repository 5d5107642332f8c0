// Hard manoeuvres with the driving upgrades, on the real physics: the car slides before it tips, a better
// brake stops shorter, and the hand brake lets the rear step out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Constants.hpp"
#include "core/PrefsManager.hpp"
#include "garage/CarProperties.hpp"
#include "platform/input/Input.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "vehicle/DriveFixture.hpp"

namespace {

using engine::Input;
using engine::Key;
using engine::Vec3;

// A car with items named by the end of their id ("_handling_race"); an empty one keeps the stock item.
struct Fitted {
    const char* car;
    const char* handling = "";
    const char* brake = "";
    const char* engine = "";
    const char* suspension = "";
};

std::string name(const Fitted& fitted) {
    std::string text = fitted.car;
    for (const char* item : {fitted.handling, fitted.brake, fitted.engine, fitted.suspension})
        text += item;
    return text;
}

// What a manoeuvre did to the car.
struct Outcome {
    float lean = 0.0f;      // most the body tilted from upright, degrees
    float airborne = 0.0f;  // longest time one wheel was off the ground, seconds
    float lateralG = 0.0f;  // peak sideways acceleration over a tenth of a second, g
    float rearSlip = 0.0f;  // peak sideways slip of a rear wheel
};

class CarHandling : public testing_support::DriveFixture {
  protected:
    // A wheel may skip off the ground over a bump of the suspension, no longer.
    static constexpr float kMoment = 0.25f;

    void load(const Fitted& fitted) {
        game::PrefsManager::setActiveCarId(fitted.car);
        loadScene();
        properties = car->getComponent<game::CarProperties>();
        ASSERT_NE(properties, nullptr);
        const std::string id = fitted.car;
        if (*fitted.handling) properties->SelectHandling(properties->GetHandling(id + fitted.handling));
        if (*fitted.brake) properties->SelectBrake(properties->GetBrake(id + fitted.brake));
        if (*fitted.engine) properties->SelectEngine(properties->GetEngine(id + fitted.engine));
        if (*fitted.suspension)
            properties->SelectSuspension(properties->GetSuspension(id + fitted.suspension));
        start = car->transform().position() + Vec3{300.0f, 0.0f, 0.0f};  // open ground, clear of the props
    }

    // At rest at the start, first gear, controls released.
    void reset() {
        steerKeys(0.0f);
        Input::injectKey(Key::Space, false);
        pedal(0.0f);
        car->transform().setPosition(start);
        car->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
        car->carRb->setVelocity(Vec3::zero());
        car->carRb->setAngularVelocity(Vec3::zero());
        car->currentGear = 0;
        car->gearUpOrDown(game::CarMovement::GearUpDown::none);
        seconds(0.5f);
    }

    // Runs frames while `drive` (given the time) works the controls, and watches the car.
    template <class Drive>
    Outcome watch(float duration, Drive drive) {
        Outcome out;
        std::array<float, 4> off{};
        std::vector<Vec3> velocities;
        const auto wheels = car->wheels.all();
        for (float t = 0.0f; t < duration; t += kStep) {
            drive(t);
            frames(1, kStep);
            const float up = std::clamp(engine::dot(car->transform().up(), Vec3::up()), -1.0f, 1.0f);
            out.lean = std::max(out.lean, std::acos(up) * engine::kRad2Deg);
            for (std::size_t i = 0; i < wheels.size(); ++i) {
                engine::WheelHit hit;
                const bool grounded = wheels[i]->wheelCollider->GetGroundHit(hit);
                off[i] = grounded ? 0.0f : off[i] + kStep;
                out.airborne = std::max(out.airborne, off[i]);
                if (grounded && i >= 2) out.rearSlip = std::max(out.rearSlip, std::fabs(hit.sidewaysSlip));
            }
            velocities.push_back(car->carRb->velocity());
            if (velocities.size() > 5) {
                const Vec3 change = (velocities.back() - velocities[velocities.size() - 6]) / (5.0f * kStep);
                out.lateralG =
                    std::max(out.lateralG, std::fabs(engine::dot(change, car->transform().right())) / 9.81f);
            }
        }
        return out;
    }

    // Full lock right with the throttle held.
    Outcome fullLock(float kmh) {
        reset();
        EXPECT_TRUE(accelerateTo(kmh));
        return watch(4.0f, [&](float) { steerKeys(1.0f); });
    }

    // Off the throttle into full lock, the hand brake pulled for a second and a half.
    Outcome handBrakeTurn(float kmh) {
        reset();
        EXPECT_TRUE(accelerateTo(kmh));
        pedal(0.0f);
        return watch(3.0f, [&](float t) {
            steerKeys(1.0f);
            Input::injectKey(Key::Space, t > 0.4f && t < 2.0f);
        });
    }

    // A third of the lock with a controller's stick, the throttle held: the front tyres work near their
    // peak, where the sideways pull is the greatest.
    Outcome thirdLock(float kmh) {
        reset();
        EXPECT_TRUE(accelerateTo(kmh));
        Outcome out = watch(4.0f, [&](float) { Input::injectGamepadAxis(engine::GamepadAxis::LeftX, 0.4f); });
        Input::injectGamepadAxis(engine::GamepadAxis::LeftX, 0.0f);
        return out;
    }

    // Full lock one way and the other, 0.8 s each, with the throttle held.
    Outcome slalom(float kmh) {
        reset();
        EXPECT_TRUE(accelerateTo(kmh));
        return watch(6.0f, [&](float t) { steerKeys(std::fmod(t, 1.6f) < 0.8f ? 1.0f : -1.0f); });
    }

    // Metres from 100 km/h to a standstill under the brake pedal.
    float stopFrom100() {
        reset();
        EXPECT_TRUE(accelerateTo(100.0f));
        const Vec3 from = car->transform().position();
        pedal(-1.0f);
        for (int i = 0; i < 1500 && rawSpeed() > 0.3f && car->currentGear >= 0; ++i)
            frames(1, kStep);
        return engine::distance(from, car->transform().position());
    }

    // Seconds from rest to 100 km/h on full throttle, and the speed it settles at.
    std::pair<float, float> sprint() {
        reset();
        pedal(1.0f);
        float to100 = 0.0f;
        for (float t = 0.0f; t < 40.0f; t += kStep) {
            frames(1, kStep);
            if (to100 == 0.0f && rawSpeed() >= 100.0f) to100 = t + kStep;
        }
        return {to100, rawSpeed()};
    }

    Outcome expectOnItsWheels(const char* what, float kmh, const Outcome& o) {
        std::printf("  %-16s %3.0f km/h: lean %4.1f deg, wheel off %.2f s, %.2f g, rear slip %.2f\n", what,
                    kmh, o.lean, o.airborne, o.lateralG, o.rearSlip);
        EXPECT_LT(o.lean, 30.0f) << what << " at " << kmh << " km/h";
        EXPECT_LE(o.airborne, kMoment) << what << " at " << kmh << " km/h";
        return o;
    }

    // The garage's stat bar figures of the fitted items, as its texts show them.
    void printBars() const {
        std::printf("  bars: %d KMH, handling %%%.0f, brake %%%.0f, acceleration %%%.0f\n",
                    static_cast<int>(properties->maxSpeed()),
                    properties->handling() / game::Constants::HANDLING::MAX * 100.0f,
                    properties->brakeForce() / static_cast<float>(game::Constants::BRAKE_FORCE::MAX) * 100.0f,
                    properties->acceleration() / game::Constants::MAX_ACCELERATION * 100.0f);
    }

    game::CarProperties* properties = nullptr;
    Vec3 start;
};

class HardManoeuvres : public CarHandling, public testing::WithParamInterface<Fitted> {};

TEST_P(HardManoeuvres, NeverRollAndKeepTheWheelsOnTheGround) {
    load(GetParam());
    std::printf("%s\n", name(GetParam()).c_str());
    printBars();
    float lateral = 0.0f;
    for (float kmh : {30.0f, 60.0f, 100.0f, 150.0f})
        lateral = std::max(lateral, expectOnItsWheels("full lock", kmh, fullLock(kmh)).lateralG);
    lateral = std::max(lateral, expectOnItsWheels("third of the lock", 100.0f, thirdLock(100.0f)).lateralG);
    float slip = 0.0f;
    for (float kmh : {60.0f, 100.0f})
        slip = std::max(slip, expectOnItsWheels("hand-brake turn", kmh, handBrakeTurn(kmh)).rearSlip);
    expectOnItsWheels("slalom", 100.0f, slalom(100.0f));
    const auto [to100, top] = sprint();
    std::printf("  figures: top %.0f km/h, 0-100 %.1f s, 100-0 %.1f m, %.2f g, hand-brake rear slip %.2f\n",
                top, to100, stopFrom100(), lateral, slip);
}

// Each driving item of the test car, and every car with its top items.
INSTANTIATE_TEST_SUITE_P(
    Items, HardManoeuvres,
    testing::Values(Fitted{"coupe"}, Fitted{"coupe", "_handling_sport"}, Fitted{"coupe", "_handling_race"},
                    Fitted{"coupe", "", "_brake_sport"}, Fitted{"coupe", "", "_brake_race"},
                    Fitted{"coupe", "", "", "_engine_tuned"}, Fitted{"coupe", "", "", "_engine_race"},
                    Fitted{"coupe", "_handling_race", "_brake_race", "_engine_race"},
                    Fitted{"coupe", "_handling_race", "", "", "_suspension_sport"},
                    Fitted{"hatch", "_handling_race", "_brake_race", "_engine_race"},
                    Fitted{"muscle", "_handling_race", "_brake_race", "_engine_race"},
                    Fitted{"rally", "_handling_race", "_brake_race", "_engine_race"},
                    Fitted{"gt", "_handling_race", "_brake_race", "_engine_race"}),
    [](const testing::TestParamInfo<Fitted>& info) { return name(info.param); });

class BrakeItems : public CarHandling, public testing::WithParamInterface<const char*> {};

TEST_P(BrakeItems, EachBetterBrakeStopsShorterFrom100) {
    load({GetParam()});
    const std::string id = GetParam();
    std::vector<float> stops;
    for (const char* brake : {"_brake_stock", "_brake_sport", "_brake_race"}) {
        properties->SelectBrake(properties->GetBrake(id + brake));
        stops.push_back(stopFrom100());
        std::printf("%s%s: brake bar %%%.0f, 100-0 in %.1f m\n", GetParam(), brake,
                    properties->brakeForce() / static_cast<float>(game::Constants::BRAKE_FORCE::MAX) * 100.0f,
                    stops.back());
    }
    EXPECT_GT(stops[0], 45.0f) << "the stock brake stops like an everyday car's";
    EXPECT_LT(stops[0], 62.0f);
    EXPECT_LT(stops[1], stops[0] - 3.0f);
    EXPECT_LT(stops[2], stops[1] - 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Cars, BrakeItems, testing::Values("coupe", "hatch", "muscle", "rally", "gt"));

TEST_F(CarHandling, TheStockCarStandsStillForTenMinutes) {
    load({"coupe"});
    reset();
    seconds(2.0f);
    const Vec3 parked = car->transform().position();
    const engine::Quat pose = car->transform().rotation();
    seconds(600.0f);
    EXPECT_LT(engine::distance(car->transform().position(), parked), 0.01f);
    EXPECT_LT(engine::angle(car->transform().rotation(), pose), 0.1f);
}

}  // namespace
