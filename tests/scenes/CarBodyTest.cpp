// The lofted car bodies: closed shells the wheels never reach into, five styles that differ at a
// glance, and style content that is checked at load.
#include "scenes/CarBodyMesh.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Constants.hpp"
#include "garage/GarageFixture.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/CarBodyStyle.hpp"
#include "scenes/CarModel.hpp"
#include "scenes/TrafficCarModel.hpp"
#include "traffic/TrafficContent.hpp"
#include "vehicle/CarConfig.hpp"

namespace {

using engine::Vec3;
using scenes::CarShape;
using scenes::MeshData;

// A closed mesh that answers whether a point is inside it: a ray from the point crosses the surface an
// odd number of times. Triangles are filed in slabs along z so a ray meets only those of its slab.
class Solid {
  public:
    explicit Solid(const MeshData& mesh) {
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Triangle t{mesh.positions[mesh.indices[i]], mesh.positions[mesh.indices[i + 1]],
                             mesh.positions[mesh.indices[i + 2]]};
            low_ = std::min({low_, t.a.z, t.b.z, t.c.z});
            triangles_.push_back(t);
        }
        for (const Triangle& t : triangles_)
            for (int slab = slabOf(std::min({t.a.z, t.b.z, t.c.z}));
                 slab <= slabOf(std::max({t.a.z, t.b.z, t.c.z})); ++slab)
                slabs_[static_cast<std::size_t>(slab)].push_back(&t);
    }

    bool contains(Vec3 point) const {
        const Vec3 ray{1.0f, 0.0013f, 0.0021f};  // askew, so it never runs along an edge
        const int slab = slabOf(point.z);
        if (slab < 0 || slab >= kSlabs) return false;
        int crossings = 0;
        for (const Triangle* t : slabs_[static_cast<std::size_t>(slab)]) {
            const Vec3 ab = t->b - t->a, ac = t->c - t->a, p = engine::cross(ray, ac);
            const float det = engine::dot(ab, p);
            if (std::abs(det) < 1e-12f) continue;
            const Vec3 d = point - t->a;
            const float u = engine::dot(d, p) / det;
            if (u < 0.0f || u > 1.0f) continue;
            const Vec3 q = engine::cross(d, ab);
            const float v = engine::dot(ray, q) / det;
            if (v < 0.0f || u + v > 1.0f) continue;
            crossings += engine::dot(ac, q) / det > 0.0f ? 1 : 0;
        }
        return crossings % 2 == 1;
    }

  private:
    struct Triangle {
        Vec3 a, b, c;
    };
    static constexpr int kSlabs = 400;
    static constexpr float kSlab = 0.02f;  // the ray drifts far less than this in z across the car
    int slabOf(float z) const { return std::clamp(static_cast<int>((z - low_) / kSlab), -1, kSlabs); }

    std::vector<Triangle> triangles_;
    std::vector<std::vector<const Triangle*>> slabs_ = std::vector<std::vector<const Triangle*>>(kSlabs + 2);
    float low_ = 1e9f;
};

float volume(const MeshData& mesh) {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        sum += engine::dot(
            mesh.positions[mesh.indices[i]],
            engine::cross(mesh.positions[mesh.indices[i + 1]], mesh.positions[mesh.indices[i + 2]]));
    return sum / 6.0f;
}

// Points over a tyre's tread and side walls, the wheel steered by `steer` degrees about the vertical.
std::vector<Vec3> tyrePoints(Vec3 centre, float radius, float width, float steer) {
    std::vector<Vec3> points;
    const float turn = steer * std::numbers::pi_v<float> / 180.0f;
    for (int i = 0; i < 36; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 36.0f;
        for (float across : {-0.5f, 0.0f, 0.5f}) {
            const float x = across * width, z = radius * std::cos(a);
            points.push_back(centre + Vec3{x * std::cos(turn) + z * std::sin(turn), radius * std::sin(a),
                                           z * std::cos(turn) - x * std::sin(turn)});
        }
    }
    return points;
}

class CarBody : public testing_support::GarageFixture {};

// Every shipped car, with every rim it sells, at every ride height the suspensions and the air control
// give, the front wheels straight and at full lock.
TEST_F(CarBody, NoWheelReachesIntoTheBodyAtAnyRimOrRideHeight) {
    for (const game::GarageCar& car : catalog.cars()) {
        const game::CarContent& physics = *catalog.physics(car.id);
        const CarShape shape = CarShape::of(physics);
        const MeshData shell = scenes::buildBodyMeshes(shape).shell;
        ASSERT_GT(volume(shell), 0.0f) << car.id << ": the shell's faces turn outwards";
        const Solid body(shell);
        std::vector<float> heights{physics.wheel.suspensionDistance};
        for (float d = game::Constants::SUSPENSION_HEIGHT::MIN;
             d <= game::Constants::SUSPENSION_HEIGHT::MAX + 1e-4f; d += 0.025f)
            heights.push_back(d);
        for (const game::Suspension& s : car.suspensions)
            heights.insert(heights.end(), {s.frontSuspensionHeight, s.rearSuspensionHeight});
        std::vector<float> radii{physics.wheel.radius};
        for (const game::Rim& rim : car.rims)
            radii.push_back(rim.radius);
        const float target = physics.wheel.spring.targetPosition;
        int clashes = 0;
        for (std::size_t w = 0; w < physics.wheelPositions.size(); ++w)
            for (float d : heights)
                for (float r : radii)
                    for (float steer :
                         {0.0f, game::CarConfig::MaxSteerAngle, -game::CarConfig::MaxSteerAngle}) {
                        if (w >= 2 && steer != 0.0f) continue;  // only the front wheels steer
                        const Vec3 mount = physics.wheelPositions[w];
                        const Vec3 centre{mount.x, mount.y - d * (1.0f - target), mount.z};
                        for (const Vec3& p : tyrePoints(centre, r, r * 0.7f, steer))
                            if (body.contains(p) && clashes++ < 3)
                                ADD_FAILURE() << car.id << " wheel " << w << " rim " << r << " height " << d
                                              << " steer " << steer << ": tyre point (" << p.x << ", " << p.y
                                              << ", " << p.z << ") inside the body";
                    }
        EXPECT_EQ(clashes, 0) << car.id;
    }
}

// Side silhouettes sampled along the car's length: any two shipped cars differ clearly somewhere.
TEST_F(CarBody, TheShippedCarsHaveFiveDifferentSilhouettes) {
    std::vector<std::pair<std::string, std::vector<float>>> outlines;
    for (const game::GarageCar& car : catalog.cars()) {
        const CarShape shape = CarShape::of(*catalog.physics(car.id));
        EXPECT_EQ(shape.style.id, car.id) << "each car has its own body";
        std::vector<float> heights;
        for (int i = 1; i < 20; ++i) {
            const float z = shape.along(static_cast<float>(i) / 20.0f);
            heights.push_back(std::max(shape.beltY(z), shape.glassTopY(z)) - shape.groundY);
        }
        outlines.emplace_back(car.id, heights);
    }
    ASSERT_EQ(outlines.size(), 5u);
    for (std::size_t a = 0; a < outlines.size(); ++a)
        for (std::size_t b = a + 1; b < outlines.size(); ++b) {
            float most = 0.0f;
            for (std::size_t i = 0; i < outlines[a].second.size(); ++i)
                most = std::max(most, std::abs(outlines[a].second[i] - outlines[b].second[i]));
            EXPECT_GT(most, 0.1f) << outlines[a].first << " and " << outlines[b].first << " look alike";
        }
}

// How far along `ray` from `from` the mesh's nearest triangle facing back at it lies (none: infinity);
// faces turned away are culled, as the renderer culls them.
float nearestFacingHit(const engine::Mesh& mesh, Vec3 from, Vec3 ray) {
    float nearest = INFINITY;
    const auto& p = mesh.positions();
    const auto& index = mesh.indices();
    for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
        const Vec3 a = p[index[i]], ab = p[index[i + 1]] - a, ac = p[index[i + 2]] - a;
        if (engine::dot(engine::cross(ab, ac), ray) >= 0.0f) continue;
        const Vec3 q = engine::cross(ray, ac);
        const float det = engine::dot(ab, q);
        if (std::abs(det) < 1e-12f) continue;
        const Vec3 d = from - a;
        const float u = engine::dot(d, q) / det;
        if (u < 0.0f || u > 1.0f) continue;
        const Vec3 r = engine::cross(d, ab);
        const float v = engine::dot(ray, r) / det, t = engine::dot(ac, r) / det;
        if (v >= 0.0f && u + v <= 1.0f && t > 0.0f) nearest = std::min(nearest, t);
    }
    return nearest;
}

// From the driver's eye, looking ahead and down past the steering wheel: the cabin is lined, so the
// first thing met is the dashboard or, over it, the bonnet beyond the windscreen; never the body's
// paint inside the cabin.
TEST_F(CarBody, TheDriverSeesTheDashboardNotPaintInsideTheCabin) {
    for (const game::GarageCar& car : catalog.cars()) {
        const CarShape shape = CarShape::of(*catalog.physics(car.id));
        const scenes::BodyMeshes body = scenes::buildBodyMeshes(shape);
        const Vec3 eye = shape.eye();
        int dashboard = 0, paintInside = 0;
        for (int pitch = 4; pitch <= 40; pitch += 4)
            for (int yaw = -24; yaw <= 24; yaw += 8) {
                const float down = static_cast<float>(pitch) * std::numbers::pi_v<float> / 180.0f,
                            side = static_cast<float>(yaw) * std::numbers::pi_v<float> / 180.0f;
                const Vec3 ray{std::cos(down) * std::sin(side), -std::sin(down),
                               std::cos(down) * std::cos(side)};
                const float cockpit = nearestFacingHit(*body.cockpit, eye, ray),
                            paint = nearestFacingHit(*body.paint, eye, ray),
                            glass = nearestFacingHit(*body.glass, eye, ray);
                if (cockpit < std::min(paint, glass)) ++dashboard;
                if (paint < std::min(cockpit, glass) && (eye + ray * paint).z < shape.windscreenFoot())
                    ++paintInside;
            }
        EXPECT_EQ(paintInside, 0) << car.id;
        EXPECT_GT(dashboard, 20) << car.id << ": the dashboard fills the view below the windscreen";
    }
}

// A car is a handful of meshes: body, glass, trim and cockpit each one, whatever the style.
TEST_F(CarBody, TheBodyIsOneMeshPerMaterial) {
    const game::CarContent& physics = *catalog.physics("gt");
    game::CarMovement& car = game::assembleCar(physics, {0, 0.5f, 0}, 0, game::GameMode::Menu);
    scenes::buildCarModel(car, physics);
    for (const char* part : {"Body", "Glass", "Bumpers", "Cockpit", "SteeringWheel/SteeringWheelRim"}) {
        const engine::Transform* found = car.transform().find(part);
        ASSERT_NE(found, nullptr) << part;
        EXPECT_GT(found->gameObject().getComponent<engine::MeshRenderer>()->mesh->triangleCount(), 0) << part;
    }
    int bodyRenderers = 0;
    for (int i = 0; i < car.transform().childCount(); ++i)
        bodyRenderers += car.transform().child(i)->gameObject().getComponent<engine::MeshRenderer>() ? 1 : 0;
    EXPECT_LE(bodyRenderers, 6) << "body parts merged per material (plus the two tail lamps)";
}

// Traffic rides on lofted bodies of its own styles, each closed and clear of its wheels at rest and at
// the lowest ride height, and filling the box its collider is: the top at the style's height, within
// its length and (but for the mirrors) its width.
TEST_F(CarBody, EachTrafficStyleHasItsOwnBodyClearOfItsWheelsAndTheSizeOfItsCollider) {
    const game::TrafficContent traffic = game::loadTrafficContent();
    ASSERT_EQ(traffic.styles.size(), 5u);
    for (const game::TrafficStyle& style : traffic.styles) {
        const game::CarContent chassis = traffic.chassis(style);
        const CarShape shape = scenes::trafficCarShape(style, chassis);
        EXPECT_EQ(shape.style.id, style.id) << "drawn with the default body";
        const MeshData shell = scenes::buildBodyMeshes(shape, scenes::kTrafficDetail).shell;
        ASSERT_GT(volume(shell), 0.0f) << style.id;
        const Solid body(shell);
        const float radius = chassis.wheel.radius, target = chassis.wheel.spring.targetPosition;
        int clashes = 0;
        for (const Vec3& mount : chassis.wheelPositions)
            for (float d : {chassis.wheel.suspensionDistance, game::Constants::SUSPENSION_HEIGHT::MIN})
                for (const Vec3& p : tyrePoints({mount.x, mount.y - d * (1.0f - target), mount.z}, radius,
                                                radius * 0.7f, 0.0f))
                    clashes += body.contains(p) ? 1 : 0;
        EXPECT_EQ(clashes, 0) << style.id << ": tyre points inside the body";
        const scenes::TrafficCarModel model = scenes::TrafficCarModel::of(style, chassis);
        const engine::Bounds& drawn = model.body->bounds();
        EXPECT_NEAR(drawn.max.y - shape.groundY, style.size.y, 0.05f) << style.id;
        EXPECT_LE(drawn.max.z - drawn.min.z, style.size.z + 0.01f) << style.id;
        EXPECT_GT(drawn.max.z - drawn.min.z, style.size.z - 0.1f) << style.id;
        EXPECT_LE(drawn.max.x - drawn.min.x, style.size.x + 0.3f) << style.id;
    }
}

TEST(CarBodyStyles, ABadEntryIsLeftOutWithALineNamingTheFileAndField) {
    const std::string good =
        R"("sill": 0.3, "noseHeight": 0.7, "cowlHeight": 0.9, "deckHeight": 0.9, "tailHeight": 0.9, "roofHeight": 1.3,
        "windscreenFoot": 0.6, "roofFront": 0.5, "roofRear": 0.3, "rearGlassFoot": 0.1, "noseWidth": 0.8,
        "tailWidth": 0.9, "roofWidth": 0.7, "roundness": 3, "widthScale": 1)";
    struct Case {
        std::string change;
        std::string field;
    };
    const Case cases[] = {{R"("roofHeight": "tall")", "roofHeight"},
                          {R"("roundness": 40)", "roundness"},
                          {R"("roofFront": 0.2)", "roofFront"},
                          {R"("roofHeight": 1.0)", "roofHeight"},
                          {R"("sill": 0.85)", "sill"}};
    for (const Case& c : cases) {
        // The later key wins in the parsed object, so the change overrides the good value.
        const std::string text =
            R"({"bodies": [{"id": "ok", )" + good + R"(}, {"id": "bad", )" + good + ", " + c.change + "}]}";
        const scenes::BodyStyleList list = scenes::parseBodyStyles(text, "test/bodies");
        ASSERT_EQ(list.styles.size(), 1u) << c.change;
        EXPECT_EQ(list.styles[0].id, "ok");
        ASSERT_EQ(list.errors.size(), 1u) << c.change;
        EXPECT_NE(list.errors[0].find("test/bodies"), std::string::npos) << list.errors[0];
        EXPECT_NE(list.errors[0].find(c.field), std::string::npos) << list.errors[0];
    }
}

TEST_F(CarBody, ACarWithoutABodyGetsTheDefaultOne) {
    const scenes::BodyStyle& style = scenes::bodyStyleOf("no-such-car");
    EXPECT_EQ(style.id, "");
    EXPECT_LT(style.cowlHeight, style.roofHeight);
}

}  // namespace
