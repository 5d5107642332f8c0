/*
 * Builds the road as a row of equal parts laid end to end, each with drawn meshes and one compound
 * collider. Boxes and cylinders are first gathered by colour in a part's own frame and merged,
 * once for the road and once for each tree planting. The parts then only refer to those shared
 * meshes and differ in position and planting. Both centre markings are built into each part, and a
 * later call with the finished map chooses which one shows.
 */
#include "scenes/HighwayBuilder.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/CompoundCollider.hpp"
#include "platform/render/MeshMerge.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;
using engine::meshes::MeshPiece;
namespace meshes = engine::meshes;

constexpr Color kAsphalt{0.22f, 0.23f, 0.25f, 1.0f};
// This colour and kYellow also act as a mark: meshChild turns shadows off for whatever is drawn in
// either.
constexpr Color kPaint{0.93f, 0.93f, 0.90f, 1.0f};
constexpr Color kYellow{0.95f, 0.78f, 0.15f, 1.0f};
constexpr Color kRail{0.68f, 0.70f, 0.72f, 1.0f};
constexpr Color kGrass{0.33f, 0.52f, 0.24f, 1.0f};
constexpr Color kBank{0.42f, 0.50f, 0.28f, 1.0f};
constexpr Color kTrunk{0.40f, 0.28f, 0.17f, 1.0f};
constexpr Color kLeaves{0.16f, 0.38f, 0.18f, 1.0f};

// Slabs reach down from their surface by this much, so the asphalt's top lies at height 0.
constexpr float kSlabDepth = 0.5f;
// Thickness of the painted lines. It lifts their tops just above the asphalt, as two surfaces at
// the same height would flicker.
constexpr float kPaintY = 0.012f;
constexpr float kLineWidth = 0.15f;
constexpr float kDashLength = 3.0f;
// Dash period the lane lines aim at; each part fits a whole number of them so the lines run on.
constexpr float kDashPeriod = 9.0f;
constexpr float kRailGap = 0.3f;
constexpr float kRailPostEvery = 4.0f;
// The verge's top lies this far below the asphalt, and the bank starts at the same level.
constexpr float kVergeDrop = 0.05f;
constexpr float kBankWidth = 4.0f;
constexpr float kBankHeight = 2.5f;
// Plantings of trees the parts take turns with; the road's twelve parts repeat them every 300 m.
constexpr int kPlantings = 3;
// The fields beyond the bank reach towards the horizon; they are only looked at.
constexpr float kFieldWidth = 600.0f;

// A part's own frame: x along the road from its rear end, y up, z to the left of the road (the part
// is turned so that its +x is the world's +z). `side` is world +x of the centre line.
struct PartFrame {
    float length;

    // A box from `along` to `along + size.x`, centred `side` metres right of the centre line, its
    // bottom at `bottom`.
    MeshPiece box(float along, float side, float bottom, Vec3 size) const {
        // The box mesh is centred on its origin, hence the half sizes: a 3 m dash from 9 m on has
        // its centre at 10.5. `side` is negated because z points left while `side` counts to the
        // right.
        return {meshes::box(size), {along + size.x * 0.5f, bottom + size.y * 0.5f, -side}, {}, Vec3::one()};
    }
    // Unlike in box, `along` is the cylinder's axis here and not its rear edge.
    MeshPiece cylinder(float along, float side, float bottom, float radius, float height,
                       int segments) const {
        return {meshes::cylinder(radius, height, segments),
                {along, bottom + height * 0.5f, -side},
                {},
                Vec3::one()};
    }
    // Centred on the middle of the part, so it covers the whole length only when size.x equals
    // `length`.
    engine::CompoundCollider::Box solid(float side, float bottom, Vec3 size) const {
        return {{length * 0.5f, bottom + size.y * 0.5f, -side}, size, {}};
    }
};

// Scenery is scattered, but the same on every build.
float scatter(int part, int index, int salt) {
    // Hashes the three numbers into a value from 0 to 1, both included. The arithmetic is unsigned
    // because it is meant to wrap, which would be undefined for signed integers. Different salts
    // give unrelated values for the same tree.
    std::uint32_t h = static_cast<std::uint32_t>(part) * 73856093u ^
                      static_cast<std::uint32_t>(index) * 19349663u ^
                      static_cast<std::uint32_t>(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

void addLine(std::vector<MeshPiece>& pieces, const PartFrame& frame, float side, float width) {
    pieces.push_back(frame.box(0.0f, side, 0.0f, {frame.length, kPaintY, width}));
}

// Rounds to a whole number of dashes and stretches the period to fit. A 100 m part gets 11 dashes
// about 9.09 m apart, and the gap after the last one leads to the next part's first dash. The
// minimum of one keeps a short part from dividing by zero.
void addDashes(std::vector<MeshPiece>& pieces, const PartFrame& frame, float side) {
    const int count = std::max(1, static_cast<int>(std::lround(frame.length / kDashPeriod)));
    const float period = frame.length / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        pieces.push_back(
            frame.box(static_cast<float>(i) * period, side, 0.0f, {kDashLength, kPaintY, kLineWidth}));
}

GameObject& meshChild(engine::Transform& part, std::string name, engine::MeshPtr mesh, Color color,
                      engine::Material material = engine::Material::Matte) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&part, false);
    auto& renderer = object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    renderer.material = material;
    // Paint lies almost flat on the road, so a shadow from it would add nothing but drawing work.
    renderer.castShadows = color != kPaint && color != kYellow;
    return object;
}

// Light poles beside the rail, evenly along the part so that they run on from part to part.
void addPoles(std::vector<MeshPiece>& pieces, const game::HighwayContent& content, const PartFrame& frame,
              float side) {
    // Places the pole 0.8 m outside the rail's line, on the side given by the sign.
    const float at = side * (content.halfRoadWidth() + kRailGap + 0.8f);
    for (int i = 0; i < content.polesPerPart; ++i) {
        // Half a step of space at both ends keeps the spacing even across joins: four poles on 100
        // m stand at 12.5, 37.5, 62.5 and 87.5, 25 m apart from part to part too. With no poles
        // the loop never reaches the division.
        const float along =
            (static_cast<float>(i) + 0.5f) * frame.length / static_cast<float>(content.polesPerPart);
        pieces.push_back(frame.cylinder(along, at, 0.0f, 0.12f, 9.0f, 8));
        // The lamp arm is 2.4 m long and shifted by half of that towards the road, so it starts at
        // the pole and ends 1.3 m inside the road's edge.
        pieces.push_back(frame.box(along - 0.1f, at - side * 1.2f, 8.8f, {0.2f, 0.15f, 2.4f}));
    }
}

// What every part shares: road, lines, rails with their poles, verge and bank.
struct PartMeshes {
    // One mesh for each group that needs its own colour or must be switched on its own, as the two
    // centre markings are.
    engine::MeshPtr asphalt, paint, oneWay, twoWay, rails, grass, bank;
};

struct PartPieces {
    std::vector<MeshPiece> asphalt, paint, oneWay, twoWay, rails, grass, bank;

    // The values are matched to the fields by position and share one type, so a changed order
    // would compile and put meshes under the wrong colours.
    PartMeshes merged() const {
        return {meshes::merge(asphalt), meshes::merge(paint), meshes::merge(oneWay), meshes::merge(twoWay),
                meshes::merge(rails),   meshes::merge(grass), meshes::merge(bank)};
    }
};

PartMeshes roadMeshes(const game::HighwayContent& content, const PartFrame& frame) {
    PartPieces m;
    const float half = content.halfRoadWidth();
    // Two strips on each side of the centre: the solid line runs at their outer edge and the
    // dashes between them.
    const float lanes = content.stripWidth * 2.0f;
    m.asphalt.push_back(frame.box(0.0f, 0.0f, -kSlabDepth, {frame.length, kSlabDepth, half * 2.0f}));
    for (float side : {-1.0f, 1.0f}) {
        addLine(m.paint, frame, side * lanes, kLineWidth);
        addDashes(m.paint, frame, side * content.stripWidth);
        const float rail = side * (half + kRailGap);
        // The beam's top stays 5 cm below the rail's full height, which the posts reach.
        m.rails.push_back(frame.box(0.0f, rail, content.railHeight - 0.35f, {frame.length, 0.3f, 0.08f}));
        // Stops just short of the end, because the next part puts a post at its own start. A 100 m
        // part has 25 posts, from 0 to 96 m; without the margin, rounding could double the one at
        // the join.
        for (float along = 0.0f; along < frame.length - 0.01f; along += kRailPostEvery)
            m.rails.push_back(
                frame.box(along, rail + side * 0.08f, 0.0f, {0.12f, content.railHeight, 0.12f}));
        addPoles(m.rails, content, frame, side);
        // From here outwards each strip starts where the last one ends: verge, bank, then field.
        // Each is given by its middle, so half its own width is added to the full widths before
        // it.
        const float vergeMiddle = side * (half + content.vergeWidth * 0.5f);
        m.grass.push_back(frame.box(0.0f, vergeMiddle, -kVergeDrop - kSlabDepth,
                                    {frame.length, kSlabDepth, content.vergeWidth}));
        const float bank = side * (half + content.vergeWidth + kBankWidth * 0.5f);
        m.bank.push_back(frame.box(0.0f, bank, -kVergeDrop, {frame.length, kBankHeight, kBankWidth}));
        const float field = side * (half + content.vergeWidth + kBankWidth + kFieldWidth * 0.5f);
        m.grass.push_back(
            frame.box(0.0f, field, -kVergeDrop - kSlabDepth, {frame.length, kSlabDepth, kFieldWidth}));
        // Centred at 0.15 m to either side and 0.15 m wide, the two lines leave a gap of the same
        // width between them.
        m.twoWay.push_back(frame.box(0.0f, side * kLineWidth, 0.0f, {frame.length, kPaintY, kLineWidth}));
    }
    // Outside the loop over the sides, as the dashed centre line lies at 0 and would otherwise be
    // added twice.
    addDashes(m.oneWay, frame, 0.0f);
    return m.merged();
}

// Trees scattered over the verge; parts take turns among a few such plantings, which they share.
struct Planting {
    engine::MeshPtr trunks, leaves;
};

// Uses the variant where scatter takes a part number, so equal variants give equal trees on each
// build.
Planting plant(const game::HighwayContent& content, const PartFrame& frame, int variant) {
    std::vector<MeshPiece> trunks, leaves;
    const float half = content.halfRoadWidth();
    for (float side : {-1.0f, 1.0f}) {
        // Gives the two sides different salts, so that one is not the mirror image of the other.
        const int salt = side < 0.0f ? 1 : 2;
        for (int i = 0; i < content.treesPerPart; ++i) {
            // Each tree keeps to its own stretch of the part and is scattered only within it: with
            // ten trees on 100 m, the one with index 2 stands between 20 and 30 m.
            const float along = (static_cast<float>(i) + scatter(variant, i, salt)) * frame.length /
                                static_cast<float>(content.treesPerPart);
            // Clear of the rail, short of the bank.
            const float off = half + 6.0f + scatter(variant, i, salt + 10) * (content.vergeWidth - 10.0f);
            const float height = 5.0f + scatter(variant, i, salt + 20) * 5.0f;
            // The pieces overlap so that no gap shows: a 10 m tree has its trunk up to 4 m, a wide
            // crown from 3 to 7 m and a narrow one from 6.5 to 10 m.
            trunks.push_back(frame.cylinder(along, side * off, 0.0f, 0.25f, height * 0.4f, 8));
            leaves.push_back(frame.cylinder(along, side * off, height * 0.3f, 1.8f, height * 0.4f, 8));
            leaves.push_back(frame.cylinder(along, side * off, height * 0.65f, 1.1f, height * 0.35f, 8));
        }
    }
    return {meshes::merge(trunks), meshes::merge(leaves)};
}

// Gives the road, rails, verge and bank simple boxes on the part's own object. Poles, trees and
// the far fields get none, so nothing collides with them.
engine::CompoundCollider& partCollider(GameObject& part, const game::HighwayContent& content,
                                       const PartFrame& frame) {
    auto& collider = part.addComponent<engine::CompoundCollider>();
    const float half = content.halfRoadWidth();
    collider.addBox(frame.solid(0.0f, -kSlabDepth, {frame.length, kSlabDepth, half * 2.0f}));
    for (float side : {-1.0f, 1.0f}) {
        // The rail is solid from the ground to its full height, unlike the drawn beam, so nothing
        // slips beneath it.
        collider.addBox(
            frame.solid(side * (half + kRailGap), 0.0f, {frame.length, content.railHeight, 0.3f}));
        collider.addBox(frame.solid(side * (half + content.vergeWidth * 0.5f), -kVergeDrop - kSlabDepth,
                                    {frame.length, kSlabDepth, content.vergeWidth}));
        collider.addBox(frame.solid(side * (half + content.vergeWidth + kBankWidth * 0.5f), -kVergeDrop,
                                    {frame.length, kBankHeight, kBankWidth}));
    }
    return collider;
}

GameObject& buildPart(engine::Transform& group, const game::HighwayContent& content, const PartMeshes& road,
                      const Planting& planting, int index) {
    const PartFrame frame{content.partLength};
    GameObject& part = GameObject::create("HighwayPart" + std::to_string(index + 1));
    part.setTag("Highway");
    part.transform().setParent(&group, false);
    // Parts follow one another along the group's z: with 100 m parts, index 2 starts at 200.
    part.transform().setLocalPosition({0.0f, 0.0f, content.partLength * static_cast<float>(index)});
    // Its +x runs along the road.
    part.transform().setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    engine::Transform& t = part.transform();
    meshChild(t, "Asphalt", road.asphalt, kAsphalt, engine::Material::Asphalt);
    meshChild(t, "Lines", road.paint, kPaint);
    meshChild(t, "OneWayCentre", road.oneWay, kPaint);
    // Starts hidden, so a new road shows the one-way centre until showHighwayDirections says
    // otherwise. That function finds both markings by these names.
    meshChild(t, "TwoWayCentre", road.twoWay, kYellow).setActive(false);
    meshChild(t, "GuardRails", road.rails, kRail);
    meshChild(t, "Verge", road.grass, kGrass);
    meshChild(t, "Bank", road.bank, kBank);
    meshChild(t, "Trunks", planting.trunks, kTrunk);
    meshChild(t, "Trees", planting.leaves, kLeaves);
    partCollider(part, content, frame);
    return part;
}

}  // namespace

// Creates the group at the content's origin and returns a map that refers to its parts in road
// order. With no parts asked for, the map's list stays empty.
game::HighwayMap buildHighway(const game::HighwayContent& content) {
    GameObject& group = GameObject::create("Highway");
    group.transform().setPosition(content.origin);
    game::HighwayMap map;
    map.partGroup = group.transform();
    map.partLength = content.partLength;
    map.stripWidth = content.stripWidth;
    // Every part's meshes are shared with the others, so that each is drawn once for all of them.
    const PartFrame frame{content.partLength};
    const PartMeshes road = roadMeshes(content, frame);
    std::vector<Planting> plantings;
    for (int variant = 0; variant < kPlantings; ++variant)
        plantings.push_back(plant(content, frame, variant));
    // The remainder deals out the plantings in turn, so parts 0, 3 and 6 share the first one.
    for (int i = 0; i < content.parts; ++i)
        map.parts.emplace_back(buildPart(group.transform(), content, road,
                                         plantings[static_cast<std::size_t>(i % kPlantings)], i)
                                   .transform());
    return map;
}

// Shows one centre marking and hides the other, so it can be called repeatedly with either value.
// Empty references and parts without such a child are passed over.
void showHighwayDirections(const game::HighwayMap& map, bool twoWay) {
    for (const engine::Ref<engine::Transform>& part : map.parts) {
        if (!part) continue;
        if (engine::Transform* one = part->find("OneWayCentre")) one->gameObject().setActive(!twoWay);
        if (engine::Transform* two = part->find("TwoWayCentre")) two->gameObject().setActive(twoWay);
    }
}

}  // namespace scenes
