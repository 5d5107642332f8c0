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

class GameObject;
class Transform;
struct Collision;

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

    // Phase lists the frame loop keeps; public for the engine's use only.
    enum Phase : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
    std::uint8_t phases() const { return phases_; }

    template <class T>
    static constexpr std::uint8_t phasesOf() {
        std::uint8_t phases = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) phases |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
            phases |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) phases |= kLateUpdate;
        return phases;
    }

  private:
    friend class GameObject;
    friend class PhaseList;
    friend class Engine;

    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint8_t phases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable ran and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    int listSlot_[3] = {-1, -1, -1};
};

}  // namespace engine
