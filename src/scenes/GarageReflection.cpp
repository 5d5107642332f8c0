/*
 * Redraws the shown car upside down below the floor by pairing each of its visible renderers with
 * a pooled part. Each late update walks the car, fetches or builds an inside-out mesh from the
 * cache, and gives the part its flipped matrix and dimmed colour. Parts beyond the number used are
 * hidden and kept for later frames.
 */
#include "scenes/GarageReflection.hpp"

#include <string>
#include <utility>

#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Quality.hpp"

namespace scenes {

// Swaps two corners of each triangle, so (0, 1, 2) becomes (0, 2, 1); positions and normals stay
// as they are.
engine::MeshPtr GarageReflection::insideOut(const engine::Mesh& mesh) {
    std::vector<std::uint32_t> indices = mesh.indices();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        std::swap(indices[i + 1], indices[i + 2]);
    return std::make_shared<const engine::Mesh>(mesh.positions(), mesh.normals(), std::move(indices));
}

// Rebuilds the copy when there is none, when the mesh it came from is gone, or when the version
// has moved on. The weak pointer keeps the cache from holding the original alive.
engine::MeshPtr GarageReflection::mirrorOf(const engine::MeshPtr& mesh) {
    Mirrored& cached = meshes_[mesh->id()];
    if (!cached.mesh || cached.of.expired() || cached.version != mesh->version())
        cached = {mesh, mesh->version(), insideOut(*mesh)};
    return cached.mesh;
}

// The pool grows by one at a time, so indices must be asked for in order from 0. An emptied
// reference gets a new object.
MirroredPart& GarageReflection::part(std::size_t index) {
    if (index == parts_.size()) parts_.emplace_back();
    if (!parts_[index]) {
        engine::GameObject& object = engine::GameObject::create("Mirrored" + std::to_string(index));
        object.transform().setParent(&transform(), false);
        parts_[index] = engine::Ref<MirroredPart>(object.addComponent<MirroredPart>());
    }
    return *parts_[index];
}

void GarageReflection::hideFrom(std::size_t index) {
    for (std::size_t i = index; i < parts_.size(); ++i)
        if (parts_[i]) parts_[i]->visible = false;
}

void GarageReflection::lateUpdate() {
    engine::GameObject* car = source ? source() : nullptr;
    if (!car || engine::Quality::level() < lowestQuality) {
        hideFrom(0);
        return;
    }
    // Up becomes down about the floor.
    const engine::Mat4 flip =
        engine::Mat4::trs({0.0f, 2.0f * floorHeight, 0.0f}, engine::Quat::identity(), {1.0f, -1.0f, 1.0f});
    std::size_t used = 0;
    for (engine::MeshRenderer* original : car->getComponentsInChildren<engine::MeshRenderer>()) {
        if (!original->visible || !original->mesh) continue;
        MirroredPart& mirrored = part(used++);
        mirrored.mesh = mirrorOf(original->mesh);
        // The flip goes on the left to act on world positions: with the floor at 0.02, a height of
        // 0.5 becomes -0.46.
        mirrored.matrix = flip * original->worldMatrix();
        // Solid, so it is drawn before the floor that lies over it.
        mirrored.color = {original->color.r * brightness, original->color.g * brightness,
                          original->color.b * brightness, 1.0f};
        mirrored.material = original->material;
        mirrored.visible = true;
    }
    hideFrom(used);
    // Meshes no part draws any more (a rim taken off) are let go.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.of.expired(); });
}

// Without this the copies would stay as the last update left them, since each draws itself.
void GarageReflection::onDisable() {
    hideFrom(0);
}

void GarageReflection::references(engine::ReferenceVisitor& visit) {
    for (engine::Ref<MirroredPart>& mirrored : parts_)
        visit(mirrored);
}

}  // namespace scenes
