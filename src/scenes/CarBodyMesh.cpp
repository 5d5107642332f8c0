#include "scenes/CarBodyMesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/MeshMerge.hpp"
#include "platform/render/MeshShapes.hpp"

namespace scenes {
namespace {

using engine::cross;
using engine::dot;
using engine::MeshPtr;
using engine::Vec3;
namespace meshes = engine::meshes;

using Ring = std::vector<Vec3>;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Vec3 normalised(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1e-12f ? v * (1.0f / length) : Vec3{0, 1, 0};
}

float signedPower(float v, float power) {
    return std::copysign(std::pow(std::abs(v), power), v);
}

// The stations along the car: evenly spread, and closer over the arches, where the underside curves.
std::vector<float> stations(const CarShape& s, const BodyDetail& detail) {
    std::vector<float> z;
    for (int i = 0; i <= detail.stations; ++i)
        z.push_back(s.along(static_cast<float>(i) / static_cast<float>(detail.stations)));
    const int arch = detail.archStations;
    for (float axle : s.axleZ)
        for (int i = -arch; i <= arch; ++i) {
            const float at = axle + s.archRadius * static_cast<float>(i) / static_cast<float>(arch);
            if (at > s.rear() && at < s.front()) z.push_back(at);
        }
    std::ranges::sort(z);
    const auto [first, last] = std::ranges::unique(z, [](float a, float b) { return b - a < 1e-3f; });
    z.erase(first, last);
    return z;
}

// A rounded-box section (a superellipse) between two heights.
Ring section(float z, float halfWidth, float lowY, float highY, float roundness, int points) {
    Ring ring;
    const float middle = (lowY + highY) * 0.5f, halfHeight = (highY - lowY) * 0.5f;
    const float power = 2.0f / roundness;
    for (int i = 0; i < points; ++i) {
        const float angle = kTau * static_cast<float>(i) / static_cast<float>(points);
        ring.push_back({halfWidth * signedPower(std::cos(angle), power),
                        middle + halfHeight * signedPower(std::sin(angle), power), z});
    }
    return ring;
}

// Each section runs from the sills to the belt; over an arch its lower points are lifted to the arch's
// line, so the side above the arch keeps its shape and the wheel shows below.
void lowerBody(MeshData& data, const CarShape& s, const BodyDetail& detail) {
    std::vector<Ring> rings;
    for (float z : stations(s, detail)) {
        const float scale = s.endScale(z), low = s.bottom, high = s.beltY(z);
        const float middle = (low + high) * 0.5f, half = (high - low) * 0.5f * (0.6f + 0.4f * scale);
        Ring ring = section(z, s.halfWidth(z) * scale, middle - half, middle + half, s.style.roundness,
                            detail.sectionPoints);
        const float arch = s.underY(z);
        for (Vec3& p : ring)
            p.y = std::max(p.y, arch);
        rings.push_back(std::move(ring));
    }
    data.loft(rings);
}

// The glass house: a section narrowing from the belt to the roof.
Ring glassSection(const CarShape& s, float z, float lift) {
    const float belt = s.beltY(z) - 0.04f, roof = std::max(s.glassTopY(z) + lift, belt + 0.001f);
    const float bottom = s.halfWidth(z) * 0.94f, top = s.cabinWidth() * 0.5f * (0.8f + 0.2f * s.endScale(z));
    // Up the right side, over the roof and down the left.
    const float ups[] = {0.0f, 0.45f, 0.85f, 1.0f};
    Ring ring;
    for (float up : ups)
        ring.push_back({bottom + (top - bottom) * up * up, belt + (roof - belt) * up, z});
    for (int i = 3; i >= 0; --i) {
        const Vec3 right = ring[static_cast<std::size_t>(i)];
        ring.push_back({-right.x, right.y, z});
    }
    return ring;
}

void glassHouse(MeshData& data, const CarShape& s, int stations) {
    std::vector<Ring> rings;
    const float from = s.along(s.style.rearGlassFoot), to = s.windscreenFoot();
    for (int i = 0; i <= stations; ++i)
        rings.push_back(
            glassSection(s, from + (to - from) * static_cast<float>(i) / static_cast<float>(stations), 0.0f));
    data.loft(rings);
}

// Sections of a slab the shape of the roof over the glass, from the top of the rear window to the top of the
// windscreen: `below` and `above` the glass's top line, `inset` in from the cabin's sides.
std::vector<Ring> roofSlab(const CarShape& s, const BodyDetail& detail, float below, float above,
                           float inset) {
    const float from = s.along(s.style.roofRear) - s.length * CarShape::kRoofOverhang;
    const float to = s.along(s.style.roofFront) + s.length * CarShape::kRoofOverhang;
    std::vector<Ring> rings;
    for (int i = 0; i <= detail.roofStations; ++i) {
        const float z = from + (to - from) * static_cast<float>(i) / static_cast<float>(detail.roofStations),
                    y = s.glassTopY(z);
        const float half = s.cabinWidth() * 0.5f + 0.015f - inset;
        rings.push_back(section(z, half, y - below, y + above, 6.0f, detail.sectionPoints));
    }
    return rings;
}

// The roof panel, in paint.
void roofPanel(MeshData& data, const CarShape& s, const BodyDetail& detail) {
    data.loft(roofSlab(s, detail, 0.03f, CarShape::kRoofPanel, 0.0f));
}

// One closed part lofted from its rings, where the model's own frame has it.
meshes::MeshPiece loftedPiece(const std::vector<Ring>& rings) {
    MeshData data;
    data.loft(rings);
    return {data.mesh(), Vec3::zero(), engine::Quat::identity()};
}

// The lining under the roof that the inside camera looks up at, in the cockpit's colour.
meshes::MeshPiece headliner(const CarShape& s, const BodyDetail& detail) {
    return loftedPiece(roofSlab(s, detail, 0.05f, -0.035f, 0.03f));
}

MeshData torus(float radius, float tube) {
    std::vector<Ring> rings;
    for (int i = 0; i < 20; ++i) {
        const float around = kTau * static_cast<float>(i) / 20.0f;
        const Vec3 out{std::cos(around), std::sin(around), 0.0f};
        Ring ring;
        for (int j = 0; j < 8; ++j) {
            const float a = kTau * static_cast<float>(j) / 8.0f;
            ring.push_back(out * (radius + tube * std::cos(a)) + Vec3{0, 0, tube * std::sin(a)});
        }
        rings.push_back(ring);
    }
    MeshData data;
    data.loft(rings, true);
    return data;
}

MeshPtr withPieces(const MeshData& data, std::vector<meshes::MeshPiece> pieces) {
    pieces.push_back({data.mesh(), Vec3::zero(), engine::Quat::identity()});
    return meshes::merge(pieces);
}

// How far the cabin's floor and the dashboard stand above the belt.
constexpr float kFloorLift = 0.015f;
constexpr float kDashLift = 0.09f;

meshes::MeshPiece boxAt(Vec3 size, Vec3 at) {
    return {meshes::box(size), at, engine::Quat::identity()};
}

// The door mirrors' housings, or (`glass`) the mirror faces on their backs that the driver sees.
std::vector<meshes::MeshPiece> mirrors(const CarShape& s, bool glass) {
    const float z = s.windscreenFoot() - 0.12f, y = s.beltY(z) + 0.06f, x = s.halfWidth(z) * 0.94f + 0.06f;
    const Vec3 size = glass ? Vec3{0.12f, 0.07f, 0.01f} : Vec3{0.14f, 0.09f, 0.07f};
    const float at = glass ? z - 0.036f : z;
    return {boxAt(size, {x, y, at}), boxAt(size, {-x, y, at})};
}

std::vector<meshes::MeshPiece> bumpers(const CarShape& s) {
    std::vector<meshes::MeshPiece> pieces;
    for (float end : {s.front() - 0.09f, s.rear() + 0.09f}) {
        const float width = s.halfWidth(end) * s.endScale(end) * 2.0f;
        pieces.push_back(boxAt({width, 0.13f, 0.22f}, {0, s.bottom + 0.09f, end}));
    }
    return pieces;
}

// The glass house's section at z drawn in and cut flat at `top`: whatever lines the cabin stays inside
// the windows.
Ring insideGlass(const CarShape& s, float z, float top) {
    Ring ring = glassSection(s, z, 0.0f);
    for (Vec3& p : ring) {
        p.x *= 0.92f;
        p.y = std::min(p.y, top);
    }
    return ring;
}

// The cabin lined from `from` to `to`, `lift` above the belt, in the cockpit's colour.
meshes::MeshPiece cabinLining(const CarShape& s, float from, float to, float lift, int stations) {
    std::vector<Ring> rings;
    for (int i = 0; i <= stations; ++i) {
        const float z = from + (to - from) * static_cast<float>(i) / static_cast<float>(stations);
        rings.push_back(insideGlass(s, z, s.beltY(z) + lift));
    }
    return loftedPiece(rings);
}

// What the inside camera sees: a floor over the body's painted top, the dashboard rising from just in
// front of the steering wheel and tucking under the windscreen, the column, two seat backs and the roof
// lining. Below the belt it all hides in the body.
std::vector<meshes::MeshPiece> cockpit(const CarShape& s, const BodyDetail& detail) {
    const Vec3 eye = s.eye(), wheel = s.steeringWheel();
    const float dashStart = wheel.z + 0.04f, stations = static_cast<float>(detail.glassStations);
    const int floorStations = std::max(2, static_cast<int>(stations * 0.4f)),
              dashStations = std::max(2, static_cast<int>(stations * 0.6f));
    std::vector<meshes::MeshPiece> pieces{
        cabinLining(s, s.along(s.style.rearGlassFoot) + 0.02f, dashStart, kFloorLift, floorStations),
        cabinLining(s, dashStart, s.windscreenFoot(), kDashLift, dashStations),
        boxAt({0.06f, 0.06f, 0.12f}, {wheel.x, wheel.y - 0.02f, wheel.z + 0.05f}), headliner(s, detail)};
    const float belt = s.beltY(eye.z);
    for (float side : {-1.0f, 1.0f}) {
        const float back = eye.z - 0.3f, top = std::min(eye.y + 0.05f, s.glassTopY(back) - 0.06f);
        pieces.push_back(boxAt({0.46f, top - belt + 0.2f, 0.1f},
                               {std::abs(eye.x) * side, (top + belt - 0.2f) * 0.5f, back}));
    }
    return pieces;
}

}  // namespace

void MeshData::loft(const std::vector<Ring>& rings, bool wrap) {
    if (rings.size() < 2) return;
    const std::size_t count = rings.front().size(), first = positions.size(), firstIndex = indices.size();
    const std::size_t spans = wrap ? rings.size() : rings.size() - 1;
    for (const Ring& ring : rings)
        for (const Vec3& p : ring) {
            positions.push_back(p);
            normals.push_back(Vec3::zero());
        }
    const auto at = [&](std::size_t k, std::size_t j) {
        return static_cast<std::uint32_t>(first + (k % rings.size()) * count + j % count);
    };
    const auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
        const Vec3 n = cross(positions[b] - positions[a], positions[c] - positions[a]);
        for (std::uint32_t v : {a, b, c})
            normals[v] = normals[v] + n;
    };
    for (std::size_t k = 0; k < spans; ++k)
        for (std::size_t j = 0; j < count; ++j) {
            face(at(k, j), at(k, j + 1), at(k + 1, j));
            face(at(k, j + 1), at(k + 1, j + 1), at(k + 1, j));
        }
    for (std::size_t v = first; v < positions.size(); ++v)
        normals[v] = normalised(normals[v]);
    if (!wrap) cap(rings);
    turnOutwards(firstIndex, first);
}

// The part's faces all turned out: a closed part has a positive volume when they are.
void MeshData::turnOutwards(std::size_t firstIndex, std::size_t firstVertex) {
    float volume = 0.0f;
    for (std::size_t i = firstIndex; i + 2 < indices.size(); i += 3)
        volume += dot(positions[indices[i]], cross(positions[indices[i + 1]], positions[indices[i + 2]]));
    if (volume >= 0.0f) return;
    for (std::size_t i = firstIndex; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
    for (std::size_t v = firstVertex; v < normals.size(); ++v)
        normals[v] = normals[v] * -1.0f;
}

void MeshData::cap(const std::vector<Ring>& rings) {
    const std::size_t count = rings.front().size();
    // Flat caps, fanned from each end ring's middle.
    for (const bool front : {false, true}) {
        const Ring& ring = front ? rings.back() : rings.front();
        Vec3 middle = Vec3::zero();
        for (const Vec3& p : ring)
            middle = middle + p * (1.0f / static_cast<float>(count));
        const auto centre = static_cast<std::uint32_t>(positions.size());
        const Vec3 facing = front ? Vec3{0, 0, 1} : Vec3{0, 0, -1};
        positions.push_back(middle);
        for (const Vec3& p : ring)
            positions.push_back(p);
        normals.insert(normals.end(), count + 1, facing);
        for (std::uint32_t j = 0; j < count; ++j) {
            const std::uint32_t a = centre + 1 + j,
                                b = centre + 1 + (j + 1) % static_cast<std::uint32_t>(count);
            if (front)
                indices.insert(indices.end(), {centre, a, b});
            else
                indices.insert(indices.end(), {centre, b, a});
        }
    }
}

MeshPtr MeshData::mesh() const {
    return std::make_shared<engine::Mesh>(positions, normals, indices);
}

BodyMeshes buildBodyMeshes(const CarShape& shape, const BodyDetail& detail) {
    BodyMeshes body;
    lowerBody(body.shell, shape, detail);
    MeshData paint = body.shell, glass;
    roofPanel(paint, shape, detail);
    glassHouse(glass, shape, detail.glassStations);
    body.paint = withPieces(paint, mirrors(shape, false));
    body.glass = withPieces(glass, mirrors(shape, true));
    body.trim = meshes::merge(bumpers(shape));
    body.cockpit = meshes::merge(cockpit(shape, detail));
    body.steeringWheel = torus(0.17f, 0.018f).mesh();
    return body;
}

}  // namespace scenes
