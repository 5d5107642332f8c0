// Cost of simulating cars on a flat ground at 50 Hz: our WheelCollider cars (the engine's whole
// physics step: scene sync, wheels, Bullet, write-back, contacts) against Bullet's own btRaycastVehicle
// carrying the same chassis and four wheels, timed side by side in the same run.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/scene/GameObject.hpp"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kMass = 1200.0f;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kTorque = 300.0f;
constexpr float kSpacing = 12.0f;
const Vec3 kMounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Both fleets drive the same pattern: two seconds on the throttle, two on the brakes.
bool throttleAt(int step) {
    return step % 200 < 100;
}

Vec3 slot(int index, int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    return {static_cast<float>(index % side) * kSpacing, kRadius + kTravel * 0.5f,
            static_cast<float>(index / side) * kSpacing * 3};
}

class OurCars {
  public:
    explicit OurCars(int count) {
        GameObject::create("Ground").addComponent<PlaneCollider>();
        for (int i = 0; i < count; ++i)
            addCar(slot(i, count));
    }

    void step(int index) {
        const bool throttle = throttleAt(index);
        for (std::size_t i = 0; i < wheels_.size(); ++i) {
            const bool rear = i % 4 >= 2;
            wheels_[i]->setMotorTorque(throttle && rear ? kTorque : 0.0f);
            wheels_[i]->setBrakeTorque(throttle ? 0.0f : kTorque);
        }
        engine_.runFrame(kStep);
    }

  private:
    void addCar(Vec3 position) {
        GameObject& car = GameObject::create("Car");
        car.transform().setPosition(position);
        auto& body = car.addComponent<Rigidbody>();
        body.setMass(kMass);
        auto& box = car.addComponent<BoxCollider>();
        box.setSize({1.8f, 0.5f, 4.2f});
        box.setCenter({0, 0.35f, 0});
        body.setCenterOfMass({0, 0.1f, 0});
        for (Vec3 mount : kMounts) {
            GameObject& wheel = GameObject::create("Wheel");
            wheel.transform().setParent(&car.transform(), false);
            wheel.transform().setLocalPosition(mount);
            auto& collider = wheel.addComponent<WheelCollider>();
            collider.setRadius(kRadius);
            collider.setSuspensionDistance(kTravel);
            wheels_.push_back(&collider);
        }
    }

    Engine engine_;
    std::vector<WheelCollider*> wheels_;
};

class BulletCars {
  public:
    explicit BulletCars(int count) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        ground_.setCollisionShape(&groundShape_);
        world_.addCollisionObject(&ground_);
        // The box sits 0.25 above the centre of mass, as on our car.
        chassis_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &box_);
        tuning_.m_suspensionStiffness = 35000.0f / kMass;  // Bullet scales these by the chassis mass
        tuning_.m_suspensionCompression = 2.0f;
        tuning_.m_suspensionDamping = 2.5f;
        tuning_.m_maxSuspensionTravelCm = kTravel * 100.0f;
        tuning_.m_frictionSlip = 1.0f;
        for (int i = 0; i < count; ++i)
            addCar(slot(i, count));
    }

    ~BulletCars() {
        for (auto& vehicle : vehicles_)
            world_.removeVehicle(vehicle.get());
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
        world_.removeCollisionObject(&ground_);
    }

    void step(int index) {
        const bool throttle = throttleAt(index);
        for (auto& vehicle : vehicles_)
            for (int w = 0; w < 4; ++w) {
                vehicle->applyEngineForce(throttle && w >= 2 ? kTorque / kRadius : 0.0f, w);
                vehicle->setBrake(throttle ? 0.0f : kTorque / kRadius, w);
            }
        world_.stepSimulation(kStep, 0, kStep);
    }

  private:
    void addCar(Vec3 position) {
        btVector3 inertia;
        chassis_.calculateLocalInertia(kMass, inertia);
        btTransform start(btQuaternion::getIdentity(), btVector3(position.x, position.y + 0.1f, position.z));
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &chassis_, inertia);
        info.m_startWorldTransform = start;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get());
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning_, body.get(), &raycaster_);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const Vec3 m = kMounts[w];
            vehicle->addWheel(btVector3(m.x, m.y - 0.1f, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              kTravel, kRadius, tuning_, w < 2);
        }
        world_.addVehicle(vehicle.get());
        bodies_.push_back(std::move(body));
        vehicles_.push_back(std::move(vehicle));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btStaticPlaneShape groundShape_{btVector3(0, 1, 0), 0};
    btCollisionObject ground_;
    btBoxShape box_{btVector3(0.9f, 0.25f, 2.1f)};
    btCompoundShape chassis_{false};
    btRaycastVehicle::btVehicleTuning tuning_;
    btDefaultVehicleRaycaster raycaster_{&world_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

template <class Fleet>
double timedStep(Fleet& fleet, int index) {
    const auto start = std::chrono::steady_clock::now();
    fleet.step(index);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void carsOnFlatGround(benchmark::State& state) {
    log::setEchoToStderr(false);
    const int count = static_cast<int>(state.range(0));
    OurCars ours(count);
    BulletCars bullet(count);
    int index = 0;
    for (; index < 100; ++index) {  // settle on the springs
        ours.step(index);
        bullet.step(index);
    }
    double ourSeconds = 0, bulletSeconds = 0;
    for (auto _ : state) {
        ourSeconds += timedStep(ours, index);
        bulletSeconds += timedStep(bullet, index);
        ++index;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_ns_per_car_step"] = ourSeconds / steps / count * 1e9;
    state.counters["bullet_ns_per_car_step"] = bulletSeconds / steps / count * 1e9;
    state.counters["ours_over_bullet"] = ourSeconds / bulletSeconds;
    state.counters["ours_times_real_time"] = kStep * steps / ourSeconds;
}

}  // namespace

BENCHMARK(carsOnFlatGround)
    ->Name("cars_on_flat_ground")
    ->Arg(1)
    ->Arg(50)
    ->Arg(110)
    ->Unit(benchmark::kMicrosecond);
