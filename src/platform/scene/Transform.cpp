#include "platform/scene/Transform.hpp"

#include <algorithm>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 position) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(position) : position;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat rotation) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * rotation : rotation).normalized();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 inParent = localRotation_ * scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(unrotated.z, localScale_.z)};
}

void Transform::translate(Vec3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    Quat delta = Quat::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * delta);
    else
        setRotation(delta * rotation());
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat delta = Quat::angleAxis(degrees, axis);
    setPosition(point + delta * (position() - point));
    setRotation(delta * rotation());
}

void Transform::lookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 direction = worldPoint - position();
    if (direction.sqrMagnitude() < kEpsilon * kEpsilon) return;
    setRotation(Quat::lookRotation(direction, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        auto divide = [](float v, float s) { return s == 0.0f ? v : v / s; };
        localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)};
    }
    gameObject_->parentChanged();
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty()) continue;
        auto it = std::find_if(current->children_.begin(), current->children_.end(),
                               [&](const Transform* c) { return c->gameObject().name() == name; });
        if (it == current->children_.end()) return nullptr;
        current = *it;
    }
    return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

}  // namespace engine
