#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/render/Drawable.hpp"
#include "platform/render/Mat4.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace scenes {

// One part of the car seen in the floor: the part's mesh turned inside out, drawn where the mirror puts
// it.
class MirroredPart : public engine::Drawable {
  public:
    engine::MeshPtr mesh;
    engine::Mat4 matrix;

    engine::MeshPtr drawMesh() override { return mesh; }
    engine::Mat4 worldMatrix() const override { return matrix; }
};

// The shown car mirrored in the showroom's glossy floor: every drawn part of it copied upside down under
// the floor, whose see-through top lets a little of it show. The copies follow the car every frame, so
// a turning stand, a new rim or a fresh coat of paint show in the floor too.
class GarageReflection : public engine::Component {
  public:
    // The floor's height, where the car meets its reflection.
    float floorHeight = 0.0f;
    // Multiplies each part's colour: the floor takes some of the light.
    float brightness = 0.8f;
    // The fast path leaves it out: the copies would double the car's draws.
    int lowestQuality = 2;
    // The object whose parts are mirrored; none mirrors nothing.
    std::function<engine::GameObject*()> source;

    void lateUpdate() override;
    void onDisable() override;
    void references(engine::ReferenceVisitor& visit) override;

    // The same surface wound the other way round, which a mirror's flip turns back to the right way.
    static engine::MeshPtr insideOut(const engine::Mesh& mesh);

  private:
    struct Mirrored {
        std::weak_ptr<const engine::Mesh> of;
        std::uint64_t version = 0;
        engine::MeshPtr mesh;
    };

    engine::MeshPtr mirrorOf(const engine::MeshPtr& mesh);
    MirroredPart& part(std::size_t index);
    void hideFrom(std::size_t index);

    std::vector<engine::Ref<MirroredPart>> parts_;
    std::unordered_map<std::uint64_t, Mirrored> meshes_;  // by the id of the mesh mirrored
};

}  // namespace scenes
