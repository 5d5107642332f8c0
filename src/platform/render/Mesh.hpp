#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/render/Bounds.hpp"

namespace engine {

// Triangles with a normal per vertex. Winding: for a triangle (a, b, c), cross(b - a, c - a) points out
// of the surface (clockwise seen from outside in our left-handed frame).
class Mesh {
  public:
    Mesh() = default;
    Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    // Replaces the geometry; the renderer uploads it again.
    void set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices);

    // Tells meshes apart for the GPU cache and says when one changed.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

  private:
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
    std::uint64_t id_ = nextId();
    std::uint64_t version_ = 0;

    static std::uint64_t nextId();
};

// Meshes are shared read-only between renderers (the shape builders hand out one mesh per shape and
// size), which is what lets the renderer draw all copies at once.
using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
