#pragma once

#include "platform/math/Vector.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// Something the renderer draws: a mesh with a colour, placed by a matrix. Its object hears
// onBecameVisible / onBecameInvisible when its bounds enter or leave every camera's view.
class Drawable : public Component {
  public:
    Color color = Color::white();  // alpha below 1 blends with what lies behind
    Material material = Material::Matte;
    bool visible = true;  // hidden drawables are neither drawn nor seen

    // Seen by at least one camera in the last rendered frame.
    bool isVisible() const { return seen_; }

    virtual MeshPtr drawMesh() = 0;
    virtual Mat4 worldMatrix() const;
    virtual bool castsShadows() const { return false; }
    // Drawn with a depth offset so it lies on a surface without flickering (skid marks).
    virtual bool decal() const { return false; }

    void onEnable() override;
    void onDisable() override;

    // Renderer side.
    void setSeen(bool seen);

  private:
    bool seen_ = false;
};

}  // namespace engine
