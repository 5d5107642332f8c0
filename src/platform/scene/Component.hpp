#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"

namespace engine {

class Component;
class GameObject;
class Transform;
struct Collision;

// What the frame loop keeps of a component's concrete type: direct calls to the phase hooks the type
// declares (none for those it does not), so running a phase never has to look into the component first.
struct ComponentType {
    void (*update)(Component&) = nullptr;
    void (*fixedUpdate)(Component&) = nullptr;
    void (*lateUpdate)(Component&) = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;  // none for types that cannot be copied
};

template <class T>
constexpr ComponentType componentTypeOf();

// Behaviour attached to a game object. The frame loop calls the hooks below; a component overrides the
// ones it needs. Overrides of update, fixedUpdate and lateUpdate must be public: the engine only calls
// those a component declares, so ten thousand idle components cost nothing.
//
// Order: awake (first time active in the hierarchy), onEnable (each time it becomes enabled and active),
// start (once, before its first update), update / fixedUpdate / lateUpdate, onDisable, onDestroy.
class Component : public Object {
  public:
    Component() = default;
    // A copy (Instantiate) keeps the fields and the enabled flag, none of the lifecycle state.
    Component(const Component& other);
    ~Component() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onBecameVisible() {}
    virtual void onBecameInvisible() {}
    // After a scene has finished loading (every live component, survivors included).
    virtual void onSceneLoaded(const std::string& /*sceneName*/) {}
    // Lists every handle this component holds, so Instantiate can remap them.
    virtual void references(ReferenceVisitor&) {}

    // Runs a routine's first step has already happened (inside the call that made it); the
    // routine now belongs to this component.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle routine);
    void stopAllRoutines();
    // Calls action after a number of scaled seconds (stoppable like a routine).
    RoutineHandle invoke(std::function<void()> action, float delaySeconds);

    template <class T>
    T* getComponent() const;

  private:
    friend class GameObject;
    friend class PhaseList;
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int listSlot_[3] = {-1, -1, -1};
};

template <class T>
constexpr ComponentType componentTypeOf() {
    using Hook = void (Component::*)();
    ComponentType type;
    if constexpr (!std::is_same_v<decltype(&T::update), Hook>)
        type.update = [](Component& c) { static_cast<T&>(c).T::update(); };
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Hook>)
        type.fixedUpdate = [](Component& c) { static_cast<T&>(c).T::fixedUpdate(); };
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Hook>)
        type.lateUpdate = [](Component& c) { static_cast<T&>(c).T::lateUpdate(); };
    if constexpr (std::is_copy_constructible_v<T>)
        type.clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    return type;
}

template <class T>
inline constexpr ComponentType kComponentType = componentTypeOf<T>();

}  // namespace engine

// Component::getComponent needs the whole GameObject; including it here lets a component's file use it
// with this header alone.
#include "platform/scene/GameObject.hpp"  // IWYU pragma: export
