/*
 * Bakes several placed meshes into one by transforming each piece's vertices and appending them to
 * common arrays, in piece order.
 */
#include "platform/render/MeshMerge.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::meshes {

MeshPtr merge(std::span<const MeshPiece> pieces) {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<std::uint32_t> indices;
    for (const MeshPiece& piece : pieces) {
        if (!piece.mesh) continue;
        // Taken before the piece's positions are pushed, as its indices must shift by what is
        // already stored: after a piece of 24 vertices, index 2 of the next becomes 26.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const Vec3 inverseScale{1.0f / piece.scale.x, 1.0f / piece.scale.y, 1.0f / piece.scale.z};
        for (const Vec3 p : piece.mesh->positions())
            positions.push_back(piece.position + piece.rotation * scale(p, piece.scale));
        // Normals take the inverse scale, so that stretched faces stay lit the right way.
        for (const Vec3 n : piece.mesh->normals())
            normals.push_back((piece.rotation * scale(n, inverseScale)).normalized());
        for (const std::uint32_t index : piece.mesh->indices())
            indices.push_back(base + index);
    }
    return std::make_shared<Mesh>(std::move(positions), std::move(normals), std::move(indices));
}

}  // namespace engine::meshes
