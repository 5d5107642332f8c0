#include "platform/scene/Scene.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    clear();
}

void Scene::clear() {
    roots_.clear();
    // Moved out first: a destructor that looks at the scene finds it empty rather than half freed.
    std::vector<std::unique_ptr<GameObject>> objects = std::move(objects_);
    objects_.clear();
    objects.clear();
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneIndex_ = objects_.size();
    if (!object->transform().parent()) roots_.push_back(object.get());
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::release(GameObject& object) {
    if (!object.transform().parent()) rootRemoved(object);
    std::size_t index = object.sceneIndex_;
    if (index >= objects_.size() || objects_[index].get() != &object) return nullptr;
    // The order of objects_ means nothing (roots_ keeps the order), so the last one fills the gap.
    if (index + 1 != objects_.size()) {
        std::swap(objects_[index], objects_.back());
        objects_[index]->sceneIndex_ = index;
    }
    std::unique_ptr<GameObject> owned = std::move(objects_.back());
    objects_.pop_back();
    return owned;
}

void Scene::rootAdded(GameObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::rootRemoved(GameObject& object) {
    auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::setLive(bool live) {
    live_ = live;
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots)
        root->refreshActiveInHierarchy();
}

}  // namespace engine
