#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/Collider.hpp"

namespace engine {

// A static triangle mesh (roads, kerbs, buildings): three indices per triangle into the vertices, in
// the object's local space. It never moves with a Rigidbody.
class MeshCollider : public Collider {
  public:
    // A mesh with a broken index list is refused with a log line and collides with nothing.
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    void buildShapes(detail::ColliderState& state, Vec3 scale) const override;
    bool canMove() const override { return false; }

  private:
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
