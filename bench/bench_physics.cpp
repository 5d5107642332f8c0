// Cost of simulating cars on a flat ground at 50 Hz: our WheelCollider cars (the engine's whole
// physics step: scene sync, wheels, Bullet, write-back, contacts) against Bullet's own btRaycastVehicle
// carrying the same chassis and four wheels, timed side by side in the same run. Both worlds take the
// same short-cuts (the ground-plane test, no static pairs, islands and bounds of the bodies alone). The
// rays differ: ours walk the broadphase once per car and test planes and boxes exactly; Bullet's own
// caster walks it once per wheel and tests planes as triangles. So Bullet's fleet runs twice, with its
// own rays (ours_over_bullet) and with ours (ours_over_bullet_our_rays). The run checks that every
// fleet rides on its wheels at the same speed as ours; it fails when one does not.
//
// Then the cost of statics, as the step's cost with them over the cost without, the statics switched
// on and off in turns: the same cars among 5,000 static boxes standing on the ground, and 100 cars on
// the streets of the city (its ground, pavements, buildings and wall: the static meshes that traffic
// drives on) against the same cars on a bare plane.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsInternals.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/physics/RayCasts.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "scenes/CityBuilder.hpp"
#include "traffic/CityLayout.hpp"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kMass = 1200.0f;
constexpr float kRadius = 0.35f;
constexpr float kTravel = 0.3f;
constexpr float kTorque = 300.0f;
constexpr float kSpacing = 12.0f;
const Vec3 kMounts[] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
// The two tyre models differ; on the throttle they must still reach about the same speed.
constexpr float kSpeedTolerance = 0.1f;

// What a fleet is doing: wheels touching the ground out of all, and the mean speed.
struct Riding {
    int wheelsDown = 0;
    int wheels = 0;
    float meanSpeed = 0.0f;
    bool onWheels() const { return wheels > 0 && wheelsDown == wheels; }
};

// Both fleets drive the same pattern: two seconds on the throttle, two on the brakes.
bool throttleAt(int step) {
    return step % 200 < 100;
}

// Where a car starts, facing along its heading (degrees about up).
struct Spot {
    Vec3 position;
    float heading = 0.0f;
};

std::vector<Spot> gridSpots(int count) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    std::vector<Spot> spots;
    for (int i = 0; i < count; ++i)
        spots.push_back({{static_cast<float>(i % side) * kSpacing, kRadius + kTravel * 0.5f,
                          static_cast<float>(i / side) * kSpacing * 3},
                         0.0f});
    return spots;
}

class OurCars {
  public:
    // On an endless plane at the given height. Reversing cars drive forwards and backwards in turns, so
    // they stay where they started.
    OurCars(const std::vector<Spot>& spots, float planeHeight = 0.0f, bool reversing = false)
        : reversing_(reversing) {
        GameObject& plane = GameObject::create("Plane");
        plane.transform().setPosition({0, planeHeight, 0});
        plane.addComponent<PlaneCollider>();
        for (const Spot& spot : spots)
            addCar(spot);
    }

    void step(int index) {
        const bool throttle = throttleAt(index);
        const float torque = reversing_ && index % 400 >= 200 ? -kTorque : kTorque;
        for (std::size_t i = 0; i < wheels_.size(); ++i) {
            const bool rear = i % 4 >= 2;
            wheels_[i]->setMotorTorque(throttle && rear ? torque : 0.0f);
            wheels_[i]->setBrakeTorque(throttle ? 0.0f : kTorque);
        }
        engine_.runFrame(kStep);
    }

    const std::vector<WheelCollider*>& wheels() const { return wheels_; }

    Riding riding() const {
        Riding r;
        for (const WheelCollider* wheel : wheels_) {
            ++r.wheels;
            r.wheelsDown += wheel->isGrounded() ? 1 : 0;
        }
        for (const Rigidbody* body : bodies_)
            r.meanSpeed += body->velocity().magnitude() / static_cast<float>(bodies_.size());
        return r;
    }

  private:
    void addCar(const Spot& spot) {
        GameObject& car = GameObject::create("Car");
        car.transform().setPosition(spot.position);
        car.transform().setRotation(Quat::angleAxis(spot.heading, Vec3::up()));
        auto& body = car.addComponent<Rigidbody>();
        bodies_.push_back(&body);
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
    bool reversing_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Rigidbody*> bodies_;
};

// Bullet's vehicles ask for their wheels' rays one at a time, in wheel order, once all four wheels
// are placed for the step. Like ours, this caster walks the broadphase once per car (at the first wheel,
// over the box round all four rays) and tests each ray against what it found with the same exact box
// and plane tests; Bullet's default caster walks it once per wheel and tests planes as triangles.
class CarRaycaster : public btVehicleRaycaster {
  public:
    explicit CarRaycaster(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
    void attach(const btRaycastVehicle& vehicle) { vehicle_ = &vehicle; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        if (&from == &vehicle_->getWheelInfo(0).m_raycastInfo.m_hardPointWS) gather();
        const btScalar length = (to - from).length();
        const btVector3 direction = (to - from) / length;
        const btCollisionObject* nearest = nullptr;
        float best = length;
        for (const btCollisionObject* object : near_) {
            const btCollisionShape& shape = *object->getCollisionShape();
            const btTransform& t = object->getWorldTransform();
            if (!shape.isCompound()) {
                test(*object, shape, t, from, direction, best, nearest, result);
                continue;
            }
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                test(*object, *compound.getChildShape(i), t * compound.getChildTransform(i), from, direction,
                     best, nearest, result);
        }
        if (!nearest) return nullptr;
        result.m_hitPointInWorld = from + direction * best;
        result.m_distFraction = best / length;
        return const_cast<btCollisionObject*>(nearest);
    }

  private:
    void gather() {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (int w = 0; w < vehicle_->getNumWheels(); ++w) {
            const btWheelInfo& wheel = vehicle_->getWheelInfo(w);
            const btVector3& top = wheel.m_raycastInfo.m_hardPointWS;
            const btVector3 bottom = top + wheel.m_raycastInfo.m_wheelDirectionWS *
                                               (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
            low.setMin(top), low.setMin(bottom), high.setMax(top), high.setMax(bottom);
        }
        detail::gatherCandidates(broadphase_, low, high, vehicle_->getRigidBody(), near_);
    }

    static void test(const btCollisionObject& object, const btCollisionShape& shape, const btTransform& t,
                     const btVector3& from, const btVector3& direction, float& best,
                     const btCollisionObject*& nearest, btVehicleRaycasterResult& result) {
        float distance = 0.0f;
        btVector3 normal;
        if (!detail::rayShape(object, shape, t, from, direction, best, distance, normal)) return;
        best = distance;
        nearest = &object;
        result.m_hitNormalInWorld = normal;
    }

    btDbvtBroadphase& broadphase_;
    const btRaycastVehicle* vehicle_ = nullptr;
    std::vector<const btCollisionObject*> near_;
};

// Which rays a Bullet fleet casts: Bullet's own caster (one broadphase walk per wheel, planes tested as
// triangles) or ours (one walk per car, exact plane and box tests).
enum class Rays { Bullets, Ours };

class BulletCars {
  public:
    BulletCars(int count, Rays rays) : rays_(rays) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        dispatcher_.setNearCallback(detail::groundAwareNearCallback);
        broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
        // A static rigid body: the vehicle's ray caster only reports hits on rigid bodies.
        world_.addRigidBody(&ground_);
        // The box sits 0.25 above the centre of mass, as on our car.
        chassis_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0)), &box_);
        tuning_.m_suspensionStiffness = 35000.0f / kMass;  // Bullet scales these by the chassis mass
        tuning_.m_suspensionCompression = 2.0f;
        tuning_.m_suspensionDamping = 2.5f;
        tuning_.m_maxSuspensionTravelCm = kTravel * 100.0f;
        tuning_.m_frictionSlip = 1.0f;
        for (const Spot& spot : gridSpots(count))
            addCar(spot.position);
    }

    ~BulletCars() {
        for (auto& vehicle : vehicles_)
            world_.removeVehicle(vehicle.get());
        for (auto& body : bodies_)
            world_.removeRigidBody(body.get());
        world_.removeRigidBody(&ground_);
    }

    void step(int index) {
        const bool throttle = throttleAt(index);
        for (auto& vehicle : vehicles_)
            for (int w = 0; w < 4; ++w) {
                vehicle->applyEngineForce(throttle && w >= 2 ? kTorque / kRadius : 0.0f, w);
                vehicle->setBrake(throttle ? 0.0f : kTorque / kRadius * kStep, w);  // an impulse per step
            }
        world_.stepSimulation(kStep, 0, kStep);
    }

    Riding riding() const {
        Riding r;
        for (const auto& vehicle : vehicles_)
            for (int w = 0; w < vehicle->getNumWheels(); ++w) {
                ++r.wheels;
                r.wheelsDown += vehicle->getWheelInfo(w).m_raycastInfo.m_isInContact ? 1 : 0;
            }
        for (const auto& body : bodies_)
            r.meanSpeed += body->getLinearVelocity().length() / static_cast<float>(bodies_.size());
        return r;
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
        auto raycaster = std::make_unique<CarRaycaster>(broadphase_);
        btVehicleRaycaster* caster = raycaster.get();
        if (rays_ == Rays::Bullets) caster = &bulletRays_;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning_, body.get(), caster);
        raycaster->attach(*vehicle);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const Vec3 m = kMounts[w];
            vehicle->addWheel(btVector3(m.x, m.y - 0.1f, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              kTravel, kRadius, tuning_, w < 2);
        }
        world_.addVehicle(vehicle.get());
        bodies_.push_back(std::move(body));
        vehicles_.push_back(std::move(vehicle));
        raycasters_.push_back(std::move(raycaster));
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    detail::DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    detail::StaticPairFilter pairFilter_;
    btStaticPlaneShape groundShape_{btVector3(0, 1, 0), 0};
    btRigidBody ground_{0.0f, nullptr, &groundShape_};
    btBoxShape box_{btVector3(0.9f, 0.25f, 2.1f)};
    btCompoundShape chassis_{false};
    btRaycastVehicle::btVehicleTuning tuning_;
    Rays rays_;
    btDefaultVehicleRaycaster bulletRays_{&world_};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<CarRaycaster>> raycasters_;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

template <class Fleet>
double timedStep(Fleet& fleet, int index) {
    const auto start = std::chrono::steady_clock::now();
    fleet.step(index);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Empty when both fleets ride on all their wheels at about the same speed, else what is wrong.
std::string rideFault(const Riding& ours, const Riding& bullet) {
    auto wheels = [](const Riding& r) {
        return std::to_string(r.wheelsDown) + " of " + std::to_string(r.wheels) + " wheels down";
    };
    if (!ours.onWheels() || !bullet.onWheels())
        return "not on their wheels: ours " + wheels(ours) + ", Bullet's " + wheels(bullet);
    const float faster = std::max(ours.meanSpeed, bullet.meanSpeed);
    if (std::fabs(ours.meanSpeed - bullet.meanSpeed) > kSpeedTolerance * faster)
        return "different speeds: ours " + std::to_string(ours.meanSpeed) + " m/s, Bullet's " +
               std::to_string(bullet.meanSpeed) + " m/s";
    return {};
}

void carsOnFlatGround(benchmark::State& state) {
    log::setEchoToStderr(false);
    const int count = static_cast<int>(state.range(0));
    OurCars ours(gridSpots(count));
    BulletCars bullet(count, Rays::Bullets);
    BulletCars bulletOurRays(count, Rays::Ours);
    // The speeds are compared on the throttle; at the end the fleets may be stopping.
    auto fault = [&](const char* when, bool speeds) {
        for (const BulletCars* fleet : {&bullet, &bulletOurRays}) {
            const Riding mine = ours.riding(), theirs = fleet->riding();
            if (!speeds && mine.onWheels() && theirs.onWheels()) continue;
            if (const std::string fault = rideFault(mine, theirs); !fault.empty()) {
                state.SkipWithError((when + fault).c_str());
                return true;
            }
        }
        return false;
    };
    int index = 0;
    for (; index < 100; ++index) {  // settle on the springs, then two seconds on the throttle
        ours.step(index);
        bullet.step(index);
        bulletOurRays.step(index);
    }
    if (fault("after two seconds on the throttle, ", true)) return;
    state.counters["speed_mps"] = ours.riding().meanSpeed;
    double ourSeconds = 0, bulletSeconds = 0, ourRaysSeconds = 0;
    for (auto _ : state) {
        ourSeconds += timedStep(ours, index);
        bulletSeconds += timedStep(bullet, index);
        ourRaysSeconds += timedStep(bulletOurRays, index);
        ++index;
    }
    if (fault("by the end, ", false)) return;
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_ns_per_car_step"] = ourSeconds / steps / count * 1e9;
    state.counters["bullet_ns_per_car_step"] = bulletSeconds / steps / count * 1e9;
    state.counters["bullet_our_rays_ns_per_car_step"] = ourRaysSeconds / steps / count * 1e9;
    state.counters["ours_over_bullet"] = ourSeconds / bulletSeconds;
    state.counters["ours_over_bullet_our_rays"] = ourSeconds / ourRaysSeconds;
    state.counters["ours_times_real_time"] = kStep * steps / ourSeconds;
}

constexpr int kStaticBoxes = 5000;
constexpr int kBoxColumns = 41;
constexpr int kTurn = 400;  // steps with the statics on, then as many without
// Steps after a switch left uncounted: Bullet's broadphase moves the new statics into its tree of still
// objects and rebalances that tree a little each step, for about a hundred steps.
constexpr int kSettling = 150;
// Under the city's ground, so that its wheels stand on the city's mesh while the city is on.
constexpr float kPlaneUnderCity = -0.05f;

// Crates standing on the ground in the lanes between the cars' columns, as in a town.
GameObject& staticBoxes() {
    GameObject& crates = GameObject::create("Crates");
    for (int i = 0; i < kStaticBoxes; ++i) {
        GameObject& box = GameObject::create("Crate");
        box.transform().setParent(&crates.transform(), false);
        box.transform().setLocalPosition(
            {kSpacing * 0.5f + kSpacing * static_cast<float>(i % kBoxColumns - 20), 0.5f,
             -60.0f + 1.5f * static_cast<float>(i / kBoxColumns)});
        box.addComponent<BoxCollider>().setSize({1, 1, 1});
    }
    return crates;
}

// Whether a ray down onto the first crate finds it, so the boxes are in the world when they are on.
bool cratesInWorld(const OurCars&) {
    const auto hit = physics().raycast({kSpacing * 0.5f - 20 * kSpacing, 10.0f, -60.0f}, Vec3::down());
    return hit && hit->gameObject->name() == "Crate";
}

// One car in the middle of each street, in either lane by turns, facing the way the street runs.
std::vector<Spot> streetSpots(const game::CityLayout& layout, int count) {
    std::vector<Spot> spots;
    const float lane = layout.road().halfWidth * 0.45f;
    for (const game::CityLayout::Street& street : layout.streets()) {
        if (static_cast<int>(spots.size()) == count) break;
        const Vec2 across{street.direction.y, -street.direction.x};
        const Vec2 at = (street.first + street.last) * 0.5f + across * (spots.size() % 2 ? lane : -lane);
        spots.push_back({{at.x, kRadius + kTravel * 0.5f, at.y},
                         std::atan2(street.direction.x, street.direction.y) * kRad2Deg});
    }
    return spots;
}

// Whether every wheel stands on the city's ground mesh, so the city is in the world when it is on.
bool onCityGround(const OurCars& cars) {
    for (const WheelCollider* wheel : cars.wheels()) {
        WheelHit hit;
        if (!wheel->GetGroundHit(hit) || !hit.collider ||
            !hit.collider->gameObject().getComponent<MeshCollider>())
            return false;
    }
    return true;
}

// The cars drive with the statics switched on and off in turns: the step's cost with them over the
// cost without. inWorld tells whether the statics are in the world while they are on.
void costOfStatics(benchmark::State& state, OurCars& ours, GameObject& statics,
                   bool (*inWorld)(const OurCars&)) {
    int index = 0;
    for (; index < 100; ++index)
        ours.step(index);
    if (!inWorld(ours) || !ours.riding().onWheels()) {
        state.SkipWithError("the statics are not in the world or the cars are not on their wheels");
        return;
    }
    double seconds[2] = {0, 0};
    long steps[2] = {0, 0};
    int turnStep = 0;
    bool withStatics = true;
    for (auto _ : state) {
        if (turnStep == kTurn) {
            withStatics = !withStatics;
            statics.setActive(withStatics);
            turnStep = 0;
        }
        const double spent = timedStep(ours, index++);
        if (turnStep++ >= kSettling) {
            seconds[withStatics] += spent;
            ++steps[withStatics];
        }
    }
    statics.setActive(true);
    for (int i = 0; i < 10; ++i)
        ours.step(index++);
    if (!inWorld(ours) || !ours.riding().onWheels() || steps[0] == 0 || steps[1] == 0) {
        state.SkipWithError("by the end the statics are not in the world, or the cars are off their wheels");
        return;
    }
    const double with = seconds[1] / static_cast<double>(steps[1]);
    const double without = seconds[0] / static_cast<double>(steps[0]);
    state.counters["with_statics_us"] = with * 1e6;
    state.counters["without_statics_us"] = without * 1e6;
    state.counters["statics_cost_ratio"] = with / without;
}

void carsAmongStaticBoxes(benchmark::State& state) {
    log::setEchoToStderr(false);
    OurCars ours(gridSpots(static_cast<int>(state.range(0))));
    costOfStatics(state, ours, staticBoxes(), cratesInWorld);
}

// Traffic in the city: cars on its streets, on the city's own static meshes (ground, pavements,
// buildings, wall) against the same cars on a bare plane.
void carsInTheCity(benchmark::State& state) {
    log::setEchoToStderr(false);
    installResources(
        std::make_unique<Resources>(std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
    std::vector<std::string> errors;
    const std::optional<game::CityLayout> layout = game::CityLayout::load(errors);
    if (!layout) {
        state.SkipWithError("the city's layout does not load");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const std::vector<Spot> spots = streetSpots(*layout, count);
    if (static_cast<int>(spots.size()) < count) {
        state.SkipWithError("the city has fewer streets than cars");
        return;
    }
    OurCars ours(spots, kPlaneUnderCity, true);
    costOfStatics(state, ours, scenes::buildCity(*layout), onCityGround);
}

}  // namespace

BENCHMARK(carsAmongStaticBoxes)
    ->Name("cars_among_5000_static_boxes")
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(4000)  // five turns with and five without the boxes
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(carsInTheCity)
    ->Name("cars_in_the_city")
    ->Arg(100)
    ->Iterations(4000)  // five turns with and five without the city
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(carsOnFlatGround)
    ->Name("cars_on_flat_ground")
    ->Arg(1)
    ->Arg(50)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
