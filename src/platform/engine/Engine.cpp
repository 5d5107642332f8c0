/*
 * Drives the game frame by frame and owns the scenes, the lists of component calls and the queues
 * of starts, destroys and scene loads. runFrame() sets the order of the phases, with destroys and
 * loading at the very end. A component waits in the start queue, enters the phase lists through
 * enlist() once start() has run, and leaves both through delist(). The start queue and the phase
 * lists may change while they are being walked, so those loops go by index and a removal blanks
 * its entry instead of shifting the rest.
 */
#include "platform/engine/Engine.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"

namespace engine {
namespace {

Engine* currentEngine = nullptr;
// Limits how much lost time a single frame catches up on; runFixedSteps() drops the rest.
constexpr int kMaxFixedStepsPerFrame = 8;

}  // namespace

Engine::Engine() {
    if (currentEngine) log::error("a second engine was made while one is running; the newer one takes over");
    currentEngine = this;
    Time::reset();
    Input::reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->setLive(true);
    active_ = std::make_unique<Scene>("");
    active_->setLive(true);
}

Engine::~Engine() {
    // Components are ended while both scenes and the global engine pointer still exist, so code
    // that runs at their end can still use current(). The scenes themselves are freed afterwards.
    loads_.clear();
    unload(*active_);
    unload(*persistent_);
    RoutineScheduler::current().clear();
    active_.reset();
    persistent_.reset();
    // A newer engine may have taken over, and its pointer must stay.
    if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::current() {
    // Needs an engine to exist; where that is not certain, ask running() first.
    return *currentEngine;
}
bool Engine::running() {
    return currentEngine != nullptr;
}

void Engine::runFrame(float unscaledSeconds) {
    Time::beginFrame(unscaledSeconds);
    if (pollInput) pollInput();
    Input::beginFrame();
    runPendingStarts();
    runFixedSteps();
    // Components queued during the fixed steps get their start() here, and so before this frame's
    // update pass.
    runPendingStarts();
    updates_.run();
    RoutineScheduler::current().resumeFramePhase();
    lateUpdates_.run();
    for (auto& system : systems_)
        system(Time::unscaledDeltaTime());
    if (render) render();
    RoutineScheduler::current().resumeEndOfFramePhase();
    // Objects queued for destruction during the frame stay in place through updates and rendering
    // until here.
    destroyQueued();
    advanceLoad();
}

void Engine::addSystem(std::function<void(float)> system) {
    systems_.push_back(std::move(system));
}

float Engine::fixedStepFraction() const {
    // How far time has moved into the next fixed step: 0.005 s left over with a step of 0.02 s
    // gives 0.25.
    return std::clamp(fixedAccumulator_ / Time::fixedDeltaTime(), 0.0f, 1.0f);
}

void Engine::runFixedSteps() {
    fixedAccumulator_ += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    int steps = 0;
    // The tolerance keeps rounding from delaying a step by a frame, as when the sum is 0.0199999
    // for a step of 0.02. The subtraction can then leave a tiny negative rest, which
    // fixedStepFraction() clamps to 0.
    while (fixedAccumulator_ + 1e-6f >= step && steps < kMaxFixedStepsPerFrame) {
        Time::beginFixedStep();
        fixedUpdates_.run();
        if (physicsStep) physicsStep(step);
        Time::endFixedStep();
        fixedAccumulator_ -= step;
        ++steps;
    }
    // Drops the backlog after a capped frame. With a step of 0.02, a delta of 0.5 s runs 8 steps
    // and leaves 0.34, which is cut to 0.02; otherwise slow frames would pile up ever more steps.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Engine::runPendingStarts() {
    // Starts may make further components; those join this pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i];
        // Blanked by delist() while it was waiting.
        if (!component) continue;
        // Entry and flag are cleared before start() runs, so a delist() from inside it finds
        // nothing left to remove.
        pendingStarts_[i] = nullptr;
        component->startQueued_ = false;
        if (!component->live_ || component->started_) continue;
        component->started_ = true;
        component->start();
        // start() may itself have ended or disabled the component, so live_ is asked again.
        if (component->live_) enlist(*component);
    }
    pendingStarts_.clear();
}

void Engine::queueStart(Component& component) {
    if (component.startQueued_ || component.started_) return;
    component.startQueued_ = true;
    pendingStarts_.push_back(&component);
}

void Engine::enlist(Component& component) {
    // Before start() there is nothing to call; runPendingStarts() enlists the component
    // afterwards.
    if (!component.started_) return;
    const ComponentType& type = *component.type_;
    if (type.update) updates_.add(component, type.update);
    if (type.fixedUpdate) fixedUpdates_.add(component, type.fixedUpdate);
    if (type.lateUpdate) lateUpdates_.add(component, type.lateUpdate);
}

void Engine::delist(Component& component) {
    updates_.remove(component);
    fixedUpdates_.remove(component);
    lateUpdates_.remove(component);
    if (component.startQueued_) {
        // Blanked, not erased, because runPendingStarts() may be walking this vector by index.
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &component,
                     static_cast<Component*>(nullptr));
        component.startQueued_ = false;
    }
}

void Engine::PhaseList::add(Component& component, Call call) {
    // The component remembers its place in this list, negative when it has none, so adding twice
    // does nothing and removing needs no search.
    int& slot = component.listSlot_[index_];
    if (slot >= 0) return;
    slot = static_cast<int>(entries_.size());
    entries_.push_back({&component, call});
}

void Engine::PhaseList::remove(Component& component) {
    int& slot = component.listSlot_[index_];
    if (slot < 0) return;
    entries_[static_cast<std::size_t>(slot)].component = nullptr;
    slot = -1;
    holes_ = true;
}

void Engine::PhaseList::run() {
    // Only the outermost pass may compact: in a nested one, entries would shift under the index of
    // the loop outside.
    if (running_ == 0 && holes_) compact();
    ++running_;
    // Components enabled during the pass are appended and run in it too.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // A copy, since the call may append to the list and move its storage.
        const Entry entry = entries_[i];
        if (entry.component) entry.call(*entry.component);
    }
    --running_;
}

// Closes the holes in place and keeps the calling order. For A, hole, C the entry C moves from
// slot 2 to 1, and its component's slot is rewritten to match. kept never passes the entry being
// read, so nothing unread is overwritten.
void Engine::PhaseList::compact() {
    holes_ = false;
    std::size_t kept = 0;
    for (const Entry& entry : entries_) {
        if (!entry.component) continue;
        entry.component->listSlot_[index_] = static_cast<int>(kept);
        entries_[kept++] = entry;
    }
    entries_.resize(kept);
}

// Queues a reference instead of a raw pointer, as the object may be gone by the time its turn
// comes; destroyQueued() skips those.
void Engine::queueDestroy(Object& object, float delaySeconds) {
    if (delaySeconds > 0.0f)
        delayedDestroys_.push_back({RefBase(&object), Time::time() + delaySeconds});
    else
        destroyQueue_.push_back(RefBase(&object));
}

void Engine::destroyQueued() {
    const double now = Time::time();
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        // Due entries join the ordinary queue, so delayed and immediate destroys share the loop
        // below.
        if (it->dueTime <= now + 1e-9) {
            destroyQueue_.push_back(it->target);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    // onDestroy may queue further destroys; they happen in this pass too.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Object* object = destroyQueue_[i].object()) destroyNow(*object);
    destroyQueue_.clear();
}

void Engine::destroyNow(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object))
        gameObject->destroyImmediate();
    else if (auto* component = dynamic_cast<Component*>(&object))
        component->gameObject().destroyComponentImmediate(*component);
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Engine::hasScene(const std::string& name) const {
    return builders_.count(name) != 0;
}

std::vector<std::string> Engine::sceneNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    return names;
}

std::shared_ptr<AsyncOperation> Engine::loadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName_ = name;
    // An unknown name gives an operation that is already failed and done, so a caller waiting for
    // the end does not wait forever.
    if (!hasScene(name)) {
        log::error("cannot load scene '" + name + "': no scene of that name is registered");
        operation->failed_ = true;
        operation->done_ = true;
        operation->progress_ = 1.0f;
        return operation;
    }
    // Only queued here; building starts in advanceLoad() at the end of a frame.
    loads_.push_back(PendingLoad{operation, nullptr, {}, false});
    return operation;
}

void Engine::addSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

Scene& Engine::creationScene() {
    // The scene under construction while advanceLoad() runs its builder, otherwise the active one.
    return building_ ? *building_ : *active_;
}

void Engine::advanceLoad() {
    if (loads_.empty()) return;
    // Only the front load advances, by one build step per frame; later ones wait until it has been
    // switched in.
    PendingLoad& load = loads_.front();
    if (!load.started) {
        load.started = true;
        load.scene = std::make_unique<Scene>(load.operation->sceneName_);
        building_ = load.scene.get();
        load.build = builders_[load.operation->sceneName_](*load.scene);
        building_ = nullptr;
    }
    // Set around each step as well as the builder call, so creationScene() names the new scene
    // during both and the active one in between.
    building_ = load.scene.get();
    bool more = load.build.step();
    building_ = nullptr;
    // The last tenth stands for switching the scene in.
    load.operation->progress_ = std::clamp(load.build.progress(), 0.0f, 1.0f) * 0.9f;
    if (more) return;
    // Taken off the queue before switchTo(), whose handlers may request further loads. The
    // reference load is invalid after pop_front().
    PendingLoad finished = std::move(load);
    loads_.pop_front();
    switchTo(finished);
}

void Engine::switchTo(PendingLoad& load) {
    unload(*active_);
    // The old scene is freed only once active_ points to the new one, and the new one goes live
    // after that.
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(load.scene);
    old.reset();
    active_->setLive(true);
    const std::string& name = active_->name();
    log::info("scene loaded: " + name);
    std::vector<GameObject*> objects;
    GameObject::allObjects(objects, false);
    // References, because one component's onSceneLoaded() may destroy another in the list; the
    // test in the loop skips those.
    std::vector<Ref<Component>> live;
    for (GameObject* object : objects)
        for (const auto& component : object->components())
            if (component->live_) live.emplace_back(component.get());
    for (auto& component : live)
        if (component) component->onSceneLoaded(name);
    for (auto& listener : sceneLoadedListeners_)
        listener(name);
    // Marked done last, after the components and listeners have heard of the new scene.
    load.operation->progress_ = 1.0f;
    load.operation->done_ = true;
}

void Engine::unload(Scene& scene) {
    // Every object goes, so end their components first and then free the scene's objects in one sweep.
    std::vector<GameObject*> objects;
    for (GameObject* root : scene.rootObjects())
        root->collectHierarchy(objects, true);
    // Ending one component may destroy other objects, so each is held by a reference that is
    // tested again before every component.
    std::vector<Ref<GameObject>> doomed(objects.begin(), objects.end());
    for (auto& object : doomed)
        for (std::size_t i = 0; object && i < object->components_.size(); ++i)
            GameObject::endComponent(*object->components_[i]);
    // Frees the objects only after all the collected components have ended, so their end code can
    // still reach other objects of the scene.
    scene.clear();
}

}  // namespace engine
