#pragma once

#include <span>

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/render/Mesh.hpp"

namespace engine::meshes {

// One shape placed in a merged mesh: scaled, then turned, then moved.
struct MeshPiece {
    MeshPtr mesh;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// The pieces as one mesh, so that what shares a material is one draw. Pieces without a mesh are skipped.
MeshPtr merge(std::span<const MeshPiece> pieces);

}  // namespace engine::meshes
