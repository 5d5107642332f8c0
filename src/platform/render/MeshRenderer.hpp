#pragma once

#include "platform/render/Drawable.hpp"

namespace engine {

// Draws a mesh at its object's transform in the material colour.
class MeshRenderer : public Drawable {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh_, Color color_ = Color::white()) : mesh(std::move(mesh_)) {
        color = color_;
    }

    MeshPtr mesh;
    bool castShadows = true;

    MeshPtr drawMesh() override { return mesh; }
    bool castsShadows() const override { return castShadows; }
};

}  // namespace engine
