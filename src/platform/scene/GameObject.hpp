/*
 * Holds a scene object's state and finds components by type on one object, along its parents or
 * children, or across the loaded scenes. addComponent builds a component and hands it to attach,
 * while the wider searches gather or walk objects and run getComponent or getComponents on each,
 * so a type matches the same way everywhere. A Scene owns the object through a unique_ptr and
 * keeps sceneIndex_ in step with its own list. activeSelf_ is the object's own setting, and
 * activeInHierarchy_ is the stored result that getComponentInParent tests.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

namespace engine {

class Scene;

// A scene object: a name, a tag, a layer, an active flag, a transform and components.
class GameObject : public Object {
  public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    // Makes an object in the active scene (or the scene being built, when called from its builder).
    static GameObject& create(std::string name);
    static GameObject& create(std::string name, Scene& scene);

    const std::string& name() const { return name_; }
    // Transform::find splits its path at '/' and compares whole names, so an object whose name
    // contains '/' cannot be reached by path.
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // The layer is no part of the pose, so watchers are told directly instead of through
    // changed(): nothing goes stale, children are not told, and two layer changes in a row give
    // two calls.
    void setLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        transform_.tellWatchers();
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    template <class T, class... Args>
    T& addComponent(Args&&... args);

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Self first, then the children depth first. Inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    // The live list, not a copy: changing the object's components while looping over it can
    // invalidate the loop's iterators.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame; with a delay, after that many scaled seconds.
    static void destroy(GameObject& object, float delaySeconds = 0.0f);
    static void destroy(Component& component, float delaySeconds = 0.0f);
    // Deep copy of a hierarchy with its components; handles that point inside the copy are remapped to
    // the copies, handles to outside objects are kept.
    static GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                   Transform* parent = nullptr);
    // Moves the object's root out of its scene so scene loads keep it.
    static void dontDestroyOnLoad(GameObject& object);

    // Active objects of every loaded scene.
    static GameObject* find(std::string_view name);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);

    bool destroyQueued() const { return destroyQueued_; }

    // Engine side.
    void sendCollisionEnter(const Collision& collision);
    void sendVisibility(bool visible);

  private:
    friend class Transform;
    friend class Scene;
    friend class Engine;

    Component& attach(std::unique_ptr<Component> component);
    void destroyImmediate();
    void destroyComponentImmediate(Component& component);
    static void endComponent(Component& component);
    void parentChanged();
    void refreshActiveInHierarchy();
    void activateComponents();
    void deactivateComponents();
    void collectHierarchy(std::vector<GameObject*>& out, bool includeInactive) const;
    static void allObjects(std::vector<GameObject*>& out, bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true; Scene::setLive has each root refresh it when
    // the scene's live state is set.
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    Scene* scene_;
    // This object's position in Scene::objects_, which lets Scene::release find the owning pointer
    // without a search. Release fills the gap with the last object and renumbers it: taking index
    // 1 of 4 gives the object from index 3 the index 1.
    std::size_t sceneIndex_ = 0;
    Transform transform_;
    // Declared after transform_, so components still held at destruction are freed while the
    // transform exists.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Set here, where T is still known, and before attach, which receives only a Component.
    component->type_ = &kComponentType<T>;
    return static_cast<T&>(attach(std::move(component)));
}

// dynamic_cast also accepts a base class as T, so the first component in list order that fits
// wins, even if a later one is exactly T. The active flags are not looked at.
template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<GameObject*> hierarchy;
    collectHierarchy(hierarchy, includeInactive);
    for (GameObject* object : hierarchy)
        if (T* found = object->getComponent<T>()) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<GameObject*> hierarchy;
    collectHierarchy(hierarchy, includeInactive);
    std::vector<T*> out;
    for (GameObject* object : hierarchy)
        for (T* found : object->getComponents<T>())
            out.push_back(found);
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& object = t->gameObject();
        // continue still steps to the parent, so an inactive object is passed over without ending
        // the search.
        if (!includeInactive && !object.activeInHierarchy()) continue;
        if (T* found = object.getComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    std::vector<GameObject*> objects;
    allObjects(objects, includeInactive);
    for (GameObject* object : objects)
        if (T* found = object->getComponent<T>()) return found;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<GameObject*> objects;
    allObjects(objects, includeInactive);
    std::vector<T*> out;
    for (GameObject* object : objects)
        for (T* found : object->getComponents<T>())
            out.push_back(found);
    return out;
}

// Defined here because it needs the complete GameObject type. It follows gameObject_ unchecked, so
// the component must already belong to an object.
template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace engine
