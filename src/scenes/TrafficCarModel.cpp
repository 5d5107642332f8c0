#include "scenes/TrafficCarModel.hpp"

#include <span>
#include <vector>

#include "platform/render/MeshMerge.hpp"
#include "platform/render/MeshShapes.hpp"
#include "scenes/CarBodyMesh.hpp"

namespace scenes {
namespace {

using engine::MeshPtr;
using engine::Vec3;
using engine::meshes::MeshPiece;
using game::TrafficShape;
namespace meshes = engine::meshes;

constexpr float kLampDepth = 0.04f;
// Traffic is seen from a distance: a coarser wheel than the player's does.
constexpr int kWheelSegments = 12;
// The gap between a truck's cab and its cargo box.
constexpr float kCargoGap = 0.12f;

// Pieces of one model, by what they are drawn in.
struct Pieces {
    std::vector<MeshPiece> body, trim, head, tail;
};

MeshPiece whole(MeshPtr mesh) {
    return {std::move(mesh), Vec3::zero(), engine::Quat::identity(), Vec3::one()};
}

MeshPiece boxAt(Vec3 size, Vec3 centre) {
    return {meshes::box(size), centre, engine::Quat::identity(), Vec3::one()};
}

void lamps(Pieces& p, const CarShape& s) {
    const Vec3 head = s.lampAt(s.front()) + Vec3{0.0f, 0.0f, kLampDepth * 0.5f};
    const Vec3 tail = s.lampAt(s.rear()) - Vec3{0.0f, 0.0f, kLampDepth * 0.5f};
    for (float side : {-1.0f, 1.0f}) {
        p.head.push_back(boxAt({0.3f, 0.1f, kLampDepth}, {head.x * side, head.y, head.z}));
        p.tail.push_back(boxAt({0.32f, 0.12f, kLampDepth}, {tail.x * side, tail.y, tail.z}));
    }
}

// The load bed behind a pickup's cab: a dark liner sunk into the deck, its edges hidden in the body.
void bed(Pieces& p, const CarShape& s) {
    const float from = s.rear() + 0.12f, to = s.along(s.style.rearGlassFoot) - 0.08f,
                middle = (from + to) * 0.5f;
    p.trim.push_back(
        boxAt({s.halfWidth(middle) * 1.7f, 0.1f, to - from}, {0, s.beltY(middle) - 0.04f, middle}));
}

// A truck's cargo box from its tail to just behind the cab, standing on the deck up to the style's
// height, in the body's paint.
void cargoBox(Pieces& p, const CarShape& s, float top) {
    const float from = s.rear(), to = s.along(s.style.rearGlassFoot) - kCargoGap, middle = (from + to) * 0.5f;
    const float base = s.beltY(middle) - 0.05f;
    p.body.push_back(boxAt({s.width, top - base, to - from}, {0, (top + base) * 0.5f, middle}));
}

MeshPtr wheelPart(float radius, float width) {
    const MeshPiece piece{meshes::cylinder(radius, width, kWheelSegments), Vec3::zero(),
                          engine::Quat::euler({0, 0, 90}), Vec3::one()};
    return meshes::merge(std::span(&piece, 1));
}

}  // namespace

CarShape trafficCarShape(const game::TrafficStyle& style, const game::CarContent& chassis) {
    CarShape s = CarShape::of(chassis);
    s.width = style.size.x * s.style.widthScale;
    s.length = style.size.z;
    s.centreZ = 0.0f;
    return s;
}

TrafficCarModel TrafficCarModel::of(const game::TrafficStyle& style, const game::CarContent& chassis) {
    const CarShape shape = trafficCarShape(style, chassis);
    const BodyMeshes body = buildBodyMeshes(shape, kTrafficDetail);
    Pieces pieces;
    pieces.body.push_back(whole(body.paint));
    pieces.trim.push_back(whole(body.trim));
    if (style.shape == TrafficShape::Pickup) bed(pieces, shape);
    if (style.shape == TrafficShape::Truck) cargoBox(pieces, shape, shape.groundY + style.size.y);
    lamps(pieces, shape);
    return {meshes::merge(pieces.body), body.glass,  meshes::merge(pieces.trim), meshes::merge(pieces.head),
            meshes::merge(pieces.tail), shape.bottom};
}

TrafficWheelModel TrafficWheelModel::of(float radius) {
    const float width = radius * 0.7f;
    return {wheelPart(radius, width), wheelPart(radius * 0.6f, width + 0.02f)};
}

}  // namespace scenes
