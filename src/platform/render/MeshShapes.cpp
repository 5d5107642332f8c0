/*
 * Builds simple shapes as lists of positions, normals and indices. Each maker collects corners in
 * a Builder, which settles the winding of flat faces and hands its arrays to a new Mesh. Box,
 * wedge, cylinder, disc and quad go through a cache keyed by shape and size, so equal requests
 * share one mesh; prisms and strips are made afresh on each call.
 */
#include "platform/render/MeshShapes.hpp"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "platform/math/Mathf.hpp"

namespace engine::meshes {
namespace {

struct Builder {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;

    std::uint32_t vertex(Vec3 p, Vec3 n) {
        positions.push_back(p);
        normals.push_back(n);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    // A flat convex polygon, fanned from its first corner; the corners may go either way round.
    void polygon(const std::vector<Vec3>& corners, Vec3 normal) {
        // Needs at least three corners, as the first three give the facing. If their cross product
        // points against the normal, each triangle has its last two corners swapped: a ring passes
        // as it is for a top cap and is reversed for a bottom one.
        bool reversed = dot(cross(corners[1] - corners[0], corners[2] - corners[0]), normal) < 0.0f;
        std::uint32_t first = static_cast<std::uint32_t>(positions.size());
        for (Vec3 c : corners)
            vertex(c, normal);
        // Four corners give (0, 1, 2) and (0, 2, 3), offset by first.
        for (std::uint32_t i = 1; i + 1 < corners.size(); ++i)
            triangle(first, first + i, first + i + 1, reversed);
    }

    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, bool reversed = false) {
        indices.insert(indices.end(), {a, reversed ? c : b, reversed ? b : c});
    }

    MeshPtr finish() {
        return std::make_shared<Mesh>(std::move(positions), std::move(normals), std::move(indices));
    }
};

std::vector<Vec3> ring(float radius, float y, int segments) {
    std::vector<Vec3> points;
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back({radius * std::sin(a), y, radius * std::cos(a)});
    }
    return points;
}

enum class Shape { Box, Wedge, Cylinder, Disc, Quad };
using ShapeKey = std::tuple<Shape, float, float, float, int>;

// One mesh per shape and size while anybody holds it.
MeshPtr shared(const ShapeKey& key, const std::function<MeshPtr()>& make) {
    static std::map<ShapeKey, std::weak_ptr<const Mesh>> cache;
    MeshPtr mesh = cache[key].lock();
    if (mesh) return mesh;
    // The lookup above has already inserted an empty entry for a new key, so it counts here. At
    // each multiple of 64 the dead entries are swept out, so that sizes no longer in use do not
    // pile up; the new entry goes with them and the assignment after make puts it back.
    if (cache.size() % 64 == 0)
        std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    mesh = make();
    // Held weakly: the cache alone keeps no mesh alive.
    cache[key] = mesh;
    return mesh;
}

MeshPtr makeBox(Vec3 size) {
    Vec3 h = size * 0.5f;
    Builder b;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n;
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side;
            // The two axes across the face, scaled to the half sizes.
            Vec3 u = axis == 0 ? Vec3{0, h.y, 0} : Vec3{h.x, 0, 0};
            // The pairs are y and z for an x face, x and z for a y face, x and y for a z face.
            Vec3 v = axis == 2 ? Vec3{0, h.y, 0} : Vec3{0, 0, h.z};
            Vec3 c = scale(n, h);
            b.polygon({c - u - v, c + u - v, c + u + v, c - u + v}, n);
        }
    return b.finish();
}

MeshPtr makeWedge(Vec3 size) {
    Vec3 h = size * 0.5f;
    Vec3 backBottomL{-h.x, -h.y, -h.z}, backBottomR{h.x, -h.y, -h.z};
    Vec3 backTopL{-h.x, h.y, -h.z}, backTopR{h.x, h.y, -h.z};
    Vec3 frontL{-h.x, -h.y, h.z}, frontR{h.x, -h.y, h.z};
    Builder b;
    b.polygon({backBottomL, backBottomR, frontR, frontL}, Vec3::down());
    b.polygon({backBottomL, backTopL, backTopR, backBottomR}, Vec3::back());
    // Square to the ramp, which falls size.y over size.z: height 3 and length 4 give (0, 4, 3) / 5
    // = (0, 0.8, 0.6).
    Vec3 slope = Vec3{0.0f, size.z, size.y}.normalized();
    b.polygon({backTopL, frontL, frontR, backTopR}, slope);
    b.polygon({backBottomL, frontL, backTopL}, Vec3::left());
    b.polygon({backBottomR, backTopR, frontR}, Vec3::right());
    return b.finish();
}

MeshPtr makeCylinder(float radius, float height, int segments) {
    float h = height * 0.5f;
    Builder b;
    std::vector<Vec3> bottom = ring(radius, -h, segments);
    std::vector<Vec3> top = ring(radius, h, segments);
    for (int i = 0; i < segments; ++i) {
        int j = (i + 1) % segments;
        // Points straight out from the axis, with length 1 after the division. Neighbouring side
        // faces repeat the same normal at their common edge, which makes the side look round.
        Vec3 ni = Vec3{bottom[i].x, 0, bottom[i].z} / radius;
        Vec3 nj = Vec3{bottom[j].x, 0, bottom[j].z} / radius;
        std::uint32_t a = b.vertex(bottom[i], ni), c = b.vertex(top[i], ni);
        std::uint32_t d = b.vertex(bottom[j], nj), e = b.vertex(top[j], nj);
        // The ring runs from +z towards +x, so bottom(i) -> bottom(j) -> top(i) faces out.
        b.triangle(a, d, c);
        b.triangle(d, e, c);
    }
    b.polygon(top, Vec3::up());
    b.polygon(bottom, Vec3::down());
    return b.finish();
}

MeshPtr makeDisc(float radius, int segments) {
    Builder b;
    b.polygon(ring(radius, 0.0f, segments), Vec3::up());
    return b.finish();
}

MeshPtr makeQuad(Vec2 size) {
    float x = size.x * 0.5f, z = size.y * 0.5f;
    Builder b;
    b.polygon({{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, Vec3::up());
    return b.finish();
}

}  // namespace

MeshPtr box(Vec3 size) {
    return shared({Shape::Box, size.x, size.y, size.z, 0}, [&] { return makeBox(size); });
}

MeshPtr wedge(Vec3 size) {
    return shared({Shape::Wedge, size.x, size.y, size.z, 0}, [&] { return makeWedge(size); });
}

MeshPtr cylinder(float radius, float height, int segments) {
    // Clamped before the key is built, so 2 and 3 segments find the same mesh, and polygon gets
    // the three corners it needs.
    segments = std::max(segments, 3);
    return shared({Shape::Cylinder, radius, height, 0.0f, segments},
                  [&] { return makeCylinder(radius, height, segments); });
}

MeshPtr disc(float radius, int segments) {
    segments = std::max(segments, 3);
    return shared({Shape::Disc, radius, 0.0f, 0.0f, segments}, [&] { return makeDisc(radius, segments); });
}

MeshPtr quad(Vec2 size) {
    return shared({Shape::Quad, size.x, size.y, 0.0f, 0}, [&] { return makeQuad(size); });
}

MeshPtr prism(const std::vector<Vec2>& outline, float height) {
    Builder b;
    // Too few corners for a face give an empty mesh, not a null pointer.
    if (outline.size() < 3) return b.finish();
    std::vector<Vec3> top;
    Vec2 middle;
    for (Vec2 corner : outline) {
        top.push_back({corner.x, height, corner.y});
        middle += corner;
    }
    middle = middle / static_cast<float>(outline.size());
    b.polygon(top, Vec3::up());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 c = outline[(i + 1) % outline.size()];
        const Vec2 edge = c - a;
        // A repeated corner makes an edge without a direction, so it gets no wall.
        if (edge.magnitude() <= 0.0f) continue;
        // Of the two sides across the edge, the one away from the middle is out.
        Vec3 out = Vec3{edge.y, 0.0f, -edge.x}.normalized();
        // For a square from (0, 0) to (2, 2), the edge from (0, 0) to (2, 0) gives out (0, 0, -1);
        // the corner lies (-1, 0, -1) from the middle, the dot product is 1, and out stays as it
        // is.
        if (dot(out, Vec3{a.x - middle.x, 0.0f, a.y - middle.y}) < 0.0f) out = -out;
        b.polygon({{a.x, 0.0f, a.y}, {c.x, 0.0f, c.y}, {c.x, height, c.y}, {a.x, height, a.y}}, out);
    }
    return b.finish();
}

void buildStrip(Mesh& mesh, const std::vector<Vec3>& centreLine, float width) {
    Builder b;
    std::size_t count = centreLine.size();
    // A line that ends where it starts is a loop: its ends meet without a notch.
    bool loop = count > 2 && (centreLine.front() - centreLine.back()).sqrMagnitude() < 1e-8f;
    for (std::size_t i = 0; count >= 2 && i < count; ++i) {
        // Each point's across direction follows the mean of the segments on either side.
        Vec3 before = i > 0 ? centreLine[i - 1] : loop ? centreLine[count - 2] : centreLine[i];
        // In a loop the last point repeats the first, so the neighbour past the end is point 1 and
        // the one before the start is count - 2.
        Vec3 after = i + 1 < count ? centreLine[i + 1] : loop ? centreLine[1] : centreLine[i];
        Vec3 along = after - before;
        // Height is dropped first, so the ribbon stays level from edge to edge even on a climb.
        Vec3 right = cross(Vec3::up(), Vec3{along.x, 0.0f, along.z}).normalized() * (width * 0.5f);
        b.vertex(centreLine[i] - right, Vec3::up());
        b.vertex(centreLine[i] + right, Vec3::up());
        if (i == 0) continue;
        // Point i owns vertices 2i (left) and 2i + 1 (right); at i = 3 the new piece joins 4 and 5
        // to 6 and 7.
        std::uint32_t l0 = static_cast<std::uint32_t>(2 * (i - 1)), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        b.triangle(l0, l1, r0);
        b.triangle(r0, l1, r1);
    }
    // Reached for a line that is too short as well: the mesh is then emptied, and its version
    // still goes up.
    mesh.set(std::move(b.positions), std::move(b.normals), std::move(b.indices));
}

MeshPtr roadStrip(const std::vector<Vec3>& centreLine, float width) {
    auto mesh = std::make_shared<Mesh>();
    buildStrip(*mesh, centreLine, width);
    return mesh;
}

}  // namespace engine::meshes
