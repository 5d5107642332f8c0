#include "scenes/TrafficCarModel.hpp"

#include <vector>

#include "platform/render/MeshMerge.hpp"
#include "platform/render/MeshShapes.hpp"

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

// Pieces of one model, by what they are drawn in.
struct Pieces {
    std::vector<MeshPiece> body, trim, head, tail;
};

MeshPiece at(MeshPtr mesh, Vec3 centre, Vec3 euler = Vec3::zero()) {
    return {std::move(mesh), centre, engine::Quat::euler(euler), Vec3::one()};
}

MeshPiece boxAt(Vec3 size, Vec3 centre) {
    return at(meshes::box(size), centre);
}

// Heights and lengths of a style in the car's space.
struct Frame {
    float ground, bottom, roof, width, length;
    float front() const { return length * 0.5f; }
    float rear() const { return -length * 0.5f; }
};

// A glass cabin from z `from` to `to` on a lower body of height `lower`, with a sloping windscreen
// ahead of it, a rear window behind when `rearSlope`, and a painted roof.
void cabin(Pieces& p, const Frame& f, float lower, float from, float to, float screen, bool rearSlope) {
    const float w = f.width * 0.84f, base = f.bottom + lower, h = f.roof - 0.06f - base;
    const float middle = (from + to) * 0.5f, length = to - from;
    p.trim.push_back(boxAt({w, h, length}, {0, base + h * 0.5f, middle}));
    p.trim.push_back(at(meshes::wedge({w, h, screen}), {0, base + h * 0.5f, to + screen * 0.5f}));
    if (rearSlope)
        p.trim.push_back(at(meshes::wedge({w, h, screen * 0.7f}), {0, base + h * 0.5f, from - screen * 0.35f},
                            {0, 180, 0}));
    p.body.push_back(boxAt({w + 0.02f, 0.06f, length}, {0, f.roof - 0.03f, middle}));
}

void lamps(Pieces& p, const Frame& f, float y) {
    const float x = f.width * 0.5f - 0.24f;
    for (float side : {-1.0f, 1.0f}) {
        p.head.push_back(boxAt({0.32f, 0.11f, kLampDepth}, {x * side, y, f.front() + kLampDepth * 0.5f}));
        p.tail.push_back(boxAt({0.3f, 0.13f, kLampDepth}, {x * side, y, f.rear() - kLampDepth * 0.5f}));
    }
}

void bumpers(Pieces& p, const Frame& f) {
    for (float end : {f.front(), f.rear()})
        p.trim.push_back(boxAt({f.width + 0.04f, 0.16f, 0.14f}, {0, f.bottom + 0.1f, end}));
}

// A lower body of height `lower` over the whole length.
void lowerBody(Pieces& p, const Frame& f, float lower) {
    p.body.push_back(boxAt({f.width, lower, f.length}, {0, f.bottom + lower * 0.5f, 0}));
}

void sedan(Pieces& p, const Frame& f) {
    const float lower = 0.55f;
    lowerBody(p, f, lower);
    cabin(p, f, lower, -f.length * 0.22f, f.length * 0.14f, f.length * 0.13f, true);
    bumpers(p, f);
    lamps(p, f, f.bottom + lower * 0.7f);
}

void hatch(Pieces& p, const Frame& f) {
    const float lower = 0.58f;
    lowerBody(p, f, lower);
    cabin(p, f, lower, f.rear() + 0.2f, f.length * 0.12f, f.length * 0.16f, false);
    bumpers(p, f);
    lamps(p, f, f.bottom + lower * 0.75f);
}

void van(Pieces& p, const Frame& f) {
    const float lower = 0.75f, upper = f.roof - f.bottom - lower;
    const float boxLength = f.length * 0.76f, boxFront = f.rear() + boxLength;
    lowerBody(p, f, lower);
    p.body.push_back(boxAt({f.width, upper, boxLength},
                           {0, f.bottom + lower + upper * 0.5f, f.rear() + boxLength * 0.5f}));
    const float screen = f.length * 0.14f, glass = upper * 0.85f;
    p.trim.push_back(at(meshes::wedge({f.width * 0.94f, glass, screen}),
                        {0, f.bottom + lower + glass * 0.5f, boxFront + screen * 0.5f}));
    // Side windows along the front half of the box.
    p.trim.push_back(boxAt({f.width + 0.02f, upper * 0.42f, boxLength * 0.55f},
                           {0, f.bottom + lower + upper * 0.62f, boxFront - boxLength * 0.3f}));
    bumpers(p, f);
    lamps(p, f, f.bottom + lower * 0.75f);
}

void pickup(Pieces& p, const Frame& f) {
    const float lower = 0.7f, bedLength = f.length * 0.4f, wall = 0.35f, side = 0.08f;
    lowerBody(p, f, lower);
    cabin(p, f, lower, f.rear() + bedLength + 0.1f, f.length * 0.18f, f.length * 0.12f, false);
    const float bedZ = f.rear() + bedLength * 0.5f, wallY = f.bottom + lower + wall * 0.5f;
    for (float s : {-1.0f, 1.0f})
        p.body.push_back(boxAt({side, wall, bedLength}, {s * (f.width - side) * 0.5f, wallY, bedZ}));
    p.body.push_back(boxAt({f.width, wall, side}, {0, wallY, f.rear() + side * 0.5f}));
    p.trim.push_back(
        boxAt({f.width - 2.0f * side, 0.02f, bedLength - side}, {0, f.bottom + lower + 0.01f, bedZ}));
    bumpers(p, f);
    lamps(p, f, f.bottom + lower * 0.7f);
}

void truck(Pieces& p, const Frame& f) {
    const float chassis = 0.35f, cabLength = f.length * 0.28f, gap = 0.12f;
    const float cabTop = f.bottom + (f.roof - f.bottom) * 0.8f;
    p.trim.push_back(boxAt({f.width * 0.9f, chassis, f.length}, {0, f.bottom + chassis * 0.5f, 0}));
    const float cabH = cabTop - f.bottom - chassis * 0.5f;
    p.body.push_back(boxAt({f.width, cabH, cabLength},
                           {0, f.bottom + chassis * 0.5f + cabH * 0.5f, f.front() - cabLength * 0.5f}));
    p.trim.push_back(
        boxAt({f.width * 0.9f, cabH * 0.38f, 0.04f}, {0, cabTop - cabH * 0.3f, f.front() + 0.02f}));
    for (float s : {-1.0f, 1.0f})
        p.trim.push_back(
            boxAt({0.02f, cabH * 0.32f, cabLength * 0.6f},
                  {s * (f.width * 0.5f + 0.01f), cabTop - cabH * 0.3f, f.front() - cabLength * 0.4f}));
    const float cargoLength = f.length - cabLength - gap, cargoBase = f.bottom + chassis;
    p.body.push_back(boxAt({f.width, f.roof - cargoBase, cargoLength},
                           {0, (f.roof + cargoBase) * 0.5f, f.rear() + cargoLength * 0.5f}));
    bumpers(p, f);
    lamps(p, f, f.bottom + 0.45f);
}

MeshPtr wheelPart(float radius, float width) {
    const MeshPiece piece = at(meshes::cylinder(radius, width, kWheelSegments), Vec3::zero(), {0, 0, 90});
    return meshes::merge(std::span(&piece, 1));
}

}  // namespace

TrafficCarModel TrafficCarModel::of(const game::TrafficStyle& style, float groundY) {
    const bool tall = style.shape == TrafficShape::Van || style.shape == TrafficShape::Truck;
    const float clearance = tall ? 0.28f : 0.2f;
    const Frame frame{groundY, groundY + clearance, groundY + style.size.y, style.size.x, style.size.z};
    Pieces pieces;
    switch (style.shape) {
        case TrafficShape::Sedan:
            sedan(pieces, frame);
            break;
        case TrafficShape::Hatch:
            hatch(pieces, frame);
            break;
        case TrafficShape::Van:
            van(pieces, frame);
            break;
        case TrafficShape::Pickup:
            pickup(pieces, frame);
            break;
        case TrafficShape::Truck:
            truck(pieces, frame);
            break;
    }
    return {meshes::merge(pieces.body), meshes::merge(pieces.trim), meshes::merge(pieces.head),
            meshes::merge(pieces.tail), frame.bottom};
}

TrafficWheelModel TrafficWheelModel::of(float radius) {
    const float width = radius * 0.7f;
    return {wheelPart(radius, width), wheelPart(radius * 0.6f, width + 0.02f)};
}

}  // namespace scenes
