#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector.hpp"
#include "platform/scene/Object.hpp"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a game object, relative to its parent, and its place in the hierarchy.
class Transform : public Object {
  public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}

    GameObject& gameObject() const { return *gameObject_; }

    // Told when a watched object may have moved (its transform or one above it changed) or changed
    // layer. A move is told once until the world pose is next read, which the watcher is expected to do.
    class Watcher {
      public:
        virtual void moved(Transform& transform) = 0;

      protected:
        ~Watcher() = default;
    };
    void addWatcher(Watcher& watcher);
    void removeWatcher(Watcher& watcher);
    void tellWatchers();

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

    Vec3 position() const { return world().position; }
    void setPosition(Vec3 position);
    Quat rotation() const { return world().rotation; }
    void setRotation(Quat rotation);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    // Product of the scales up the hierarchy (exact when no parent is both rotated and scaled unevenly).
    Vec3 lossyScale() const { return world().scale; }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 transformPoint(Vec3 local) const;
    // A direction with the scales applied (a point's offset), unlike transformDirection.
    Vec3 transformVector(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    void translate(Vec3 offset, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object under another should not make it jump.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    // Finds a descendant by a child path such as "Body/Wheels/FrontLeft" (names separated by '/').
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Counts re-parentings and sibling moves of every transform, for caches of a hierarchy's order.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }

  private:
    friend class GameObject;
    // The world pose, kept until this transform or one above it changes. Axes are the world images of
    // the local unit axes (rotation and scale of every level), so points map without walking the chain.
    struct World {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        std::array<Vec3, 3> axes;
    };
    const World& world() const {
        if (dirty_) recompute();
        return world_;
    }
    void recompute() const;
    // Marks this transform and everything below it stale; below a stale one all are stale already.
    void changed();
    void detachFromParent();

    GameObject* gameObject_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::vector<Watcher*> watchers_;
    mutable World world_;
    mutable bool dirty_ = true;

    inline static std::uint64_t hierarchyVersion_ = 0;
};

}  // namespace engine
