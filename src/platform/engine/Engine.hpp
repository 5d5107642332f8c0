#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneBuild.hpp"

namespace engine {

class Component;
class GameObject;

// The frame loop and the owner of the loaded scenes. One engine runs at a time; tests make their own.
//
// A frame: poll input -> fixed steps (50 Hz on scaled time) with fixedUpdate, physics and collision
// callbacks -> update -> routines waiting for the next frame, for seconds or a condition -> lateUpdate
// -> render -> end-of-frame routines -> deferred destroys -> a finished scene load switches scenes.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool running();

    void runFrame(float unscaledSeconds);

    // Platform backends hook into the frame here.
    std::function<void()> pollInput;         // hands the window's and the script's input to engine::Input
    std::function<void(float)> physicsStep;  // simulate one fixed step and report its contacts
    std::function<void()> render;
    // Engine services that advance once a frame after lateUpdate and before rendering (audio, UI
    // layout); each gets the unscaled frame time.
    void addSystem(std::function<void(float)> system);
    // How far the scaled clock has run into the next fixed step (0..1), for drawing between two steps.
    float fixedStepFraction() const;

    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    // Builds the scene over the next frames and then replaces the active scene with it.
    std::shared_ptr<AsyncOperation> loadSceneAsync(const std::string& name);
    bool loading() const { return !loads_.empty(); }
    // Runs after every finished scene load, once the new scene is live.
    void addSceneLoadedListener(std::function<void(const std::string&)> listener);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Where new objects go: the scene being built while a builder step runs, else the active scene.
    Scene& creationScene();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasFocus() const { return focus_; }
    void setFocus(bool focus) { focus_ = focus; }

    // Component bookkeeping, for GameObject and Component.
    void queueStart(Component& component);
    void enlist(Component& component);
    void delist(Component& component);
    void queueDestroy(Object& object, float delaySeconds);

  private:
    // The components that take part in one phase (update, fixed update or late update), in order.
    class PhaseList {
      public:
        using Call = void (*)(Component&);
        explicit PhaseList(int index) : index_(index) {}
        void add(Component& component, Call call);
        void remove(Component& component);
        void run();

      private:
        struct Entry {
            Component* component;
            Call call;
        };
        void compact();
        int index_;
        std::vector<Entry> entries_;
        bool holes_ = false;
        int running_ = 0;
    };

    struct PendingLoad {
        std::shared_ptr<AsyncOperation> operation;
        std::unique_ptr<Scene> scene;
        SceneBuild build;
        bool started = false;
    };

    struct DelayedDestroy {
        RefBase target;
        double dueTime;
    };

    void runPendingStarts();
    void runFixedSteps();
    void destroyQueued();
    void destroyNow(Object& object);
    void advanceLoad();
    void switchTo(PendingLoad& load);
    void unload(Scene& scene);

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    Scene* building_ = nullptr;
    std::map<std::string, SceneBuilder> builders_;
    std::deque<PendingLoad> loads_;
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners_;
    std::vector<std::function<void(float)>> systems_;

    PhaseList updates_{0};
    PhaseList fixedUpdates_{1};
    PhaseList lateUpdates_{2};
    std::vector<Component*> pendingStarts_;
    std::vector<RefBase> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    float fixedAccumulator_ = 0.0f;
    bool quitRequested_ = false;
    bool focus_ = true;
};

}  // namespace engine
