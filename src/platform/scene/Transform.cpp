/*
 * Keeps each transform's local pose and derives its world pose on demand. Setters write local
 * values and call changed(), which marks the subtree stale and tells watchers; the next read of
 * the world pose runs recompute, which first brings the parents up to date. World-space setters
 * convert into the parent's space and go through the local ones. Parent and child links are plain
 * pointers, so each change must update both sides.
 */
#include "platform/scene/Transform.hpp"

#include <algorithm>

#include "platform/math/Mathf.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {

void Transform::addWatcher(Watcher& watcher) {
    watchers_.push_back(&watcher);
}

void Transform::removeWatcher(Watcher& watcher) {
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &watcher), watchers_.end());
}

void Transform::tellWatchers() {
    if (watchers_.empty()) return;
    // A watcher may stop watching while it is told.
    const std::vector<Watcher*> watchers = watchers_;
    // A watcher removed during this loop is still called from the copy, so it must stay alive
    // until the loop ends.
    for (Watcher* watcher : watchers)
        watcher->moved(*this);
}

void Transform::changed() {
    // A stale transform has only stale ones below it, because recomputing a child first refreshes
    // its parents. Stopping here is therefore enough, and two moves without a read between them
    // tell the watchers once.
    if (dirty_) return;
    dirty_ = true;
    tellWatchers();
    for (Transform* child : children_)
        child->changed();
}

namespace {

// The columns of the rotation's matrix, each scaled by the matching scale.
std::array<Vec3, 3> scaledAxes(Quat q, Vec3 s) {
    // The formula holds for a unit quaternion, which setLocalRotation ensures by normalizing. For
    // 90 degrees about z, zz and wz are 0.5, so the first column is (0, 1, 0), and with s.x = 3 it
    // becomes (0, 3, 0).
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return {Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * s.x,
            Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * s.y,
            Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * s.z};
}

}  // namespace

void Transform::recompute() const {
    const std::array<Vec3, 3> own = scaledAxes(localRotation_, localScale_);
    if (parent_) {
        const World& above = parent_->world();
        world_.position = parent_->transformPoint(localPosition_);
        world_.rotation = above.rotation * localRotation_;
        world_.scale = scale(above.scale, localScale_);
        for (std::size_t i = 0; i < 3; ++i)
            world_.axes[i] = parent_->transformVector(own[i]);
    } else {
        world_ = {localPosition_, localRotation_, localScale_, own};
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    changed();
}

void Transform::setLocalRotation(Quat rotation) {
    localRotation_ = rotation.normalized();
    changed();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    changed();
}

void Transform::setPosition(Vec3 position) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(position) : position);
}

void Transform::setRotation(Quat rotation) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * rotation : rotation);
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return transformVector(local) + world().position;
}

Vec3 Transform::transformVector(Vec3 local) const {
    const World& w = world();
    return w.axes[0] * local.x + w.axes[1] * local.y + w.axes[2] * local.z;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // Undoes the levels from the root down, and within each one position, rotation, then scale.
    // Without rotation, position 1 and scale 2 turn 5 into (5 - 1) / 2 = 2. An axis scaled to zero
    // has no inverse and yields 0.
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
    // Refusing itself and its own descendants keeps the hierarchy free of cycles, on which root()
    // and isChildOf would never end.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read before detaching, while the old parent still counts. The reads also clear dirty_,
    // without which changed() below would return early and tell no watcher.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyVersion_;
    changed();
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 2 under a parent scale of 4 gives local scale 0.5; under a parent scale of 0
        // the world value is kept as the local one.
        auto divide = [](float v, float s) { return s == 0.0f ? v : v / s; };
        setLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                       divide(worldScale.z, parentScale.z)});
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

// Takes the first child with a matching name at each level and never backtracks to a later
// namesake. Empty names are skipped, so "/Body" equals "Body", and an empty path returns this
// transform.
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

// The index counts the siblings left after removal: moving A to 2 in A, B, C gives B, C, A. Values
// out of range go to the nearest end, and a root is left alone.
void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    ++hierarchyVersion_;
}

}  // namespace engine
