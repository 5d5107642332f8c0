/*
 * Builds, wakes, moves, copies and destroys the objects of a scene tree. Scenes own objects,
 * taking them with adopt() and giving them up with release(), while an object owns its components.
 * Activity is cached in activeInHierarchy_, which refreshActiveInHierarchy() works out from the
 * parent down and which decides when components wake and go to sleep. Hooks may call back into
 * this code, so state flags are set before a hook runs and tested again after it. Destruction is
 * queued through the engine by destroy() and carried out by the immediate variants.
 */
#include "platform/scene/GameObject.hpp"

#include <algorithm>
#include <map>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/RoutineScheduler.hpp"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name) {
    return create(std::move(name), Engine::current().creationScene());
}

GameObject& GameObject::create(std::string name, Scene& scene) {
    auto object = std::make_unique<GameObject>(std::move(name), scene);
    GameObject& created = *object;
    // The scene takes ownership before the object wakes, so hooks run on an object that already
    // belongs somewhere. The reference stays good because only the owning pointer moves.
    scene.adopt(std::move(object));
    created.refreshActiveInHierarchy();
    return created;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& attached = *component;
    components_.push_back(std::move(component));
    if (activeInHierarchy_) {
        // Set before the call, so an awake() that switches its object off and on again does not
        // get a second awake().
        attached.awoken_ = true;
        attached.awake();
        // awake() may have disabled the component, deactivated the object or already brought the
        // component live, so all three are checked before onEnable.
        if (attached.enabled_ && activeInHierarchy_ && !attached.live_) {
            attached.live_ = true;
            attached.onEnable();
            if (attached.live_) Engine::current().queueStart(attached);
        }
    }
    return attached;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    // A child reads its parent's cached flag, so the parent must be up to date first. A root
    // depends on its scene instead, which keeps the objects of a scene that is not yet live
    // asleep.
    bool active = activeSelf_ && (parent ? parent->gameObject().activeInHierarchy_ : scene_->live());
    // The children depend on this flag and their own switches, so when it has not changed nothing
    // below needs a visit.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    if (active)
        activateComponents();
    else
        deactivateComponents();
    // A callback above may have changed the hierarchy; walk the children as they are now.
    std::vector<Transform*> children = transform_.children();
    for (Transform* child : children)
        child->gameObject().refreshActiveInHierarchy();
}

void GameObject::activateComponents() {
    Engine& engine = Engine::current();
    // Walks by index and reads the size each time, because a hook may attach components and move
    // the vector's storage. The loop ends early if a hook deactivates the object.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& component = *components_[i];
        if (!component.awoken_) {
            component.awoken_ = true;
            component.awake();
        }
        if (component.enabled_ && activeInHierarchy_ && !component.live_) {
            component.live_ = true;
            component.onEnable();
            if (!component.live_) continue;
            // A component that has had its start() rejoins the phase lists at once; a new one
            // waits in the start queue.
            if (component.started_)
                engine.enlist(component);
            else
                engine.queueStart(component);
        }
    }
}

void GameObject::deactivateComponents() {
    Engine& engine = Engine::current();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        // Done even for components that are not live: startRoutine() asks only that the object be
        // active, so a disabled component can own running routines.
        RoutineScheduler::current().stopAll(&component);
        if (!component.live_) continue;
        // Cleared before onDisable, so code called from the hook sees the component as already off
        // and does not disable it twice.
        component.live_ = false;
        engine.delist(component);
        component.onDisable();
    }
}

void GameObject::parentChanged() {
    Transform* parent = transform_.parent();
    // A detached object stays in the scene it was in; an attached one follows its parent's scene.
    Scene& target = parent ? parent->gameObject().scene() : *scene_;
    if (parent)
        scene_->rootRemoved(*this);
    else
        scene_->rootAdded(*this);
    if (&target != scene_) {
        std::vector<GameObject*> moved;
        // Inactive members are included, since the whole subtree has to change owner together. The
        // list is complete before the first move, so moving cannot disturb the walk.
        collectHierarchy(moved, true);
        for (GameObject* object : moved)
            target.adopt(object->scene_->release(*object));
        target.rootRemoved(*this);
    }
    // Comes last because the result depends on the new parent or scene.
    refreshActiveInHierarchy();
}

void GameObject::collectHierarchy(std::vector<GameObject*>& out, bool includeInactive) const {
    // Stopping here loses no active object, as nothing below an inactive object is active in the
    // hierarchy.
    if (!includeInactive && !activeInHierarchy_) return;
    // Parents are listed before their children; instantiate() relies on this order.
    out.push_back(const_cast<GameObject*>(this));
    for (const Transform* child : transform_.children())
        child->gameObject().collectHierarchy(out, includeInactive);
}

void GameObject::allObjects(std::vector<GameObject*>& out, bool includeInactive) {
    Engine& engine = Engine::current();
    // The active scene comes first, so find() prefers its objects to persistent ones of the same
    // name.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->rootObjects())
            root->collectHierarchy(out, includeInactive);
}

void GameObject::destroy(GameObject& object, float delaySeconds) {
    // Without a delay the object is marked at once, though it stays in memory until the engine
    // works through its queue. A delayed one is not marked here.
    if (delaySeconds <= 0.0f) object.destroyQueued_ = true;
    Engine::current().queueDestroy(object, delaySeconds);
}

void GameObject::destroy(Component& component, float delaySeconds) {
    if (delaySeconds <= 0.0f) component.destroyQueued_ = true;
    Engine::current().queueDestroy(component, delaySeconds);
}

// Runs the closing hooks but frees nothing; the caller does that afterwards. onDestroy is kept for
// components that had awake(), so one that never woke goes without either hook.
void GameObject::endComponent(Component& component) {
    RoutineScheduler::current().stopAll(&component);
    if (component.live_) {
        component.live_ = false;
        Engine::current().delist(component);
        component.onDisable();
    }
    // Repeated outside the branch so that a component that was not live is taken off the engine's
    // lists too.
    Engine::current().delist(component);
    if (component.awoken_) component.onDestroy();
    // onDisable or onDestroy may have started routines; none may outlive the component.
    RoutineScheduler::current().stopAll(&component);
}

void GameObject::destroyImmediate() {
    std::vector<GameObject*> hierarchy;
    collectHierarchy(hierarchy, true);
    // Handles rather than pointers, because a hook run below may free other members of the
    // hierarchy; each is tested before use.
    std::vector<Ref<GameObject>> doomed(hierarchy.begin(), hierarchy.end());
    // All components end before any object is freed, so an onDestroy can still reach the other
    // objects of the hierarchy.
    for (auto& object : doomed)
        for (std::size_t i = 0; object && i < object->components_.size(); ++i)
            endComponent(*object->components_[i]);
    transform_.detachFromParent();
    // Unlink the whole hierarchy before freeing any of it, so no transform points at a freed one.
    for (auto& object : doomed) {
        if (!object) continue;
        object->transform_.children_.clear();
        object->transform_.parent_ = nullptr;
    }
    for (auto& object : doomed)
        if (object) object->scene_->release(*object);  // the returned owner frees it here
}

void GameObject::destroyComponentImmediate(Component& component) {
    endComponent(component);
    // Looked up only now, as the hooks above may have changed the list. Erasing frees the
    // component, so the reference is dead afterwards.
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::sendCollisionEnter(const Collision& collision) {
    // A handler may add or remove components, so the calls go over a list of handles taken
    // beforehand; components attached meanwhile are not called this time.
    std::vector<Ref<Component>> live;
    for (const auto& component : components_)
        if (component->live_) live.emplace_back(component.get());
    for (auto& component : live)
        if (component) component->onCollisionEnter(collision);
}

void GameObject::sendVisibility(bool visible) {
    std::vector<Ref<Component>> live;
    for (const auto& component : components_)
        if (component->live_) live.emplace_back(component.get());
    for (auto& component : live) {
        if (!component) continue;
        if (visible)
            component->onBecameVisible();
        else
            component->onBecameInvisible();
    }
}

void GameObject::dontDestroyOnLoad(GameObject& object) {
    // The whole tree moves, from the topmost parent down, because a child cannot live in another
    // scene than its parent.
    GameObject& root = object.transform_.root().gameObject();
    Scene& persistent = Engine::current().persistentScene();
    if (&root.scene() == &persistent) return;
    std::vector<GameObject*> moved;
    root.collectHierarchy(moved, true);
    for (GameObject* member : moved)
        persistent.adopt(member->scene_->release(*member));
    // The persistent scene is always live; an object moved out of a scene still being built wakes now.
    root.refreshActiveInHierarchy();
}

namespace {

class RemapVisitor : public ReferenceVisitor {
  public:
    explicit RemapVisitor(const std::map<const Object*, const Object*>& copies) : copies_(copies) {}
    // Handles to something inside the copied hierarchy are pointed at its copy. Others, such as
    // one to a shared object elsewhere, are not in the map and keep their target.
    void visit(RefBase& ref) override {
        auto it = copies_.find(ref.object());
        if (it != copies_.end()) ref.retarget(it->second);
    }

  private:
    const std::map<const Object*, const Object*>& copies_;
};

}  // namespace

GameObject& GameObject::instantiate(const GameObject& original, Transform* parent) {
    std::vector<GameObject*> sources;
    // Gathered before any copy is linked in, so copying an object under itself does not copy the
    // copy.
    original.collectHierarchy(sources, true);
    Scene& scene = parent ? parent->gameObject().scene() : Engine::current().creationScene();

    std::map<const Object*, const Object*> copies;
    std::vector<GameObject*> clones;
    // sources and clones run in step, so a source's index finds its clone. For A with child B and
    // grandchild C, copying C finds B at index 1 and takes clones[1], which exists because parents
    // come first.
    auto cloneOf = [&](const GameObject& source) {
        return clones[std::find(sources.begin(), sources.end(), &source) - sources.begin()];
    };
    for (GameObject* source : sources) {
        auto made = std::make_unique<GameObject>(source->name_, scene);
        GameObject& clone = *made;
        clone.tag_ = source->tag_;
        clone.layer_ = source->layer_;
        clone.activeSelf_ = source == &original ? false : source->activeSelf_;  // wakes once complete
        clone.transform_.localPosition_ = source->transform_.localPosition_;
        clone.transform_.localRotation_ = source->transform_.localRotation_;
        clone.transform_.localScale_ = source->transform_.localScale_;
        Transform* sourceParent = source->transform_.parent();
        Transform* cloneParent =
            source == &original ? parent : &cloneOf(sourceParent->gameObject())->transform_;
        // Linked by hand, which leaves out parentChanged(): the clone is created in its parent's
        // scene already.
        clone.transform_.parent_ = cloneParent;
        if (cloneParent) cloneParent->children_.push_back(&clone.transform_);
        scene.adopt(std::move(made));
        copies[source] = &clone;
        copies[&source->transform_] = &clone.transform_;
        clones.push_back(&clone);
    }
    std::vector<Component*> clonedComponents;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        for (const auto& component : sources[i]->components_) {
            if (!component->type_->clone) {
                log::error("cannot copy a component of '" + sources[i]->name_ +
                           "': its type cannot be copied");
                // The rest of the object is still copied. Handles to the skipped component keep
                // pointing at the original, as it gets no entry in the map.
                continue;
            }
            std::unique_ptr<Component> copy = component->type_->clone(*component);
            // The copy constructor leaves type_ null and attach() does not set it, so without this
            // line the copy would have no phase hooks and could not be copied in turn.
            copy->type_ = component->type_;
            copies[component.get()] = copy.get();
            clonedComponents.push_back(copy.get());
            clones[i]->attach(std::move(copy));
        }
    }
    RemapVisitor remap(copies);
    // Runs after every component has been copied, since a handle may point to one later in the
    // list. Only handles a component lists in references() are reached.
    for (Component* component : clonedComponents)
        component->references(remap);
    // Wakes the finished copy, so awake() and onEnable() see remapped handles. If the original is
    // switched off, this changes nothing and the copy stays asleep.
    clones.front()->setActive(original.activeSelf_);
    return *clones.front();
}

GameObject& GameObject::instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                    Transform* parent) {
    GameObject& clone = instantiate(original, parent);
    clone.transform().setPosition(position);
    clone.transform().setRotation(rotation);
    return clone;
}

// Inactive objects are not found, and with several matches the first in allObjects() order is
// returned.
GameObject* GameObject::find(std::string_view name) {
    std::vector<GameObject*> objects;
    allObjects(objects, false);
    for (GameObject* object : objects)
        if (object->name_ == name) return object;
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    auto all = findGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> objects;
    allObjects(objects, false);
    std::erase_if(objects, [&](GameObject* o) { return o->tag_ != tag; });
    return objects;
}

}  // namespace engine
