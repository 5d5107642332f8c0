/*
 * Holds triangle geometry; both the filling constructor and later replacements go through set,
 * which keeps the bounds and the version in step with the vectors.
 */
#include "platform/render/Mesh.hpp"

namespace engine {

Mesh::Mesh(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices) {
    set(std::move(positions), std::move(normals), std::move(indices));
}

void Mesh::set(std::vector<Vec3> positions, std::vector<Vec3> normals, std::vector<std::uint32_t> indices) {
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    indices_ = std::move(indices);
    bounds_ = Bounds::of(positions_);
    ++version_;
}

std::uint64_t Mesh::nextId() {
    static std::uint64_t next = 0;
    // Ids start at 1.
    return ++next;
}

}  // namespace engine
