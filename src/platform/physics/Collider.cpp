/*
 * Enters a collider into the physics world on enable, takes it out on disable or destruction, and
 * marks it dirty when its shape changes.
 */
#include "platform/physics/Collider.hpp"

#include "platform/physics/PhysicsInternals.hpp"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

// The copy starts with fresh state and no world or owner.
Collider::Collider(const Collider& other)
    : Component(other), state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

void Collider::onEnable() {
    physics().add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->markDirty(*this);
}

}  // namespace engine
