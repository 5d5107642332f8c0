/*
 * Checks a triangle list once, when it is set, and turns it into a Bullet triangle mesh whenever
 * the shapes are built. Bad input is swapped for an empty mesh, so the build can index the
 * vertices without checking again.
 */
#include "platform/physics/MeshCollider.hpp"

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/physics/PhysicsInternals.hpp"

namespace engine {
namespace {

std::string problemWith(const std::vector<Vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    if (indices.size() % 3 != 0)
        return "indices: count " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (std::uint32_t index : indices)
        if (index >= vertices.size()) return "indices: " + std::to_string(index) + " is past the last vertex";
    for (Vec3 v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return "vertices: not a finite number";
    return {};
}

}  // namespace

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    std::string problem = problemWith(vertices, indices);
    if (!problem.empty()) {
        log::error("mesh collider on '" + gameObject().name() + "': " + problem +
                   "; it collides with nothing");
        // Clearing both lists also drops the mesh set before, and buildShapes then adds no part at
        // all.
        vertices.clear();
        indices.clear();
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

void MeshCollider::buildShapes(detail::ColliderState& state, Vec3 scale) const {
    if (indices_.empty()) return;
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    auto at = [&](std::uint32_t index) { return detail::toBt(engine::scale(vertices_[index], scale)); };
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
        mesh->addTriangle(at(indices_[i]), at(indices_[i + 1]), at(indices_[i + 2]), false);
    // The shape keeps a bare pointer to the triangles, so the state takes ownership of both;
    // moving the unique_ptr leaves the mesh at the same address.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    state.parts.push_back({shape.get(), btTransform::getIdentity()});
    state.shapes.push_back(std::move(shape));
    state.mesh = std::move(mesh);
}

}  // namespace engine
