#include "platform/scene/Scene.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"

namespace engine {

Scene::~Scene() {
    // Children go before their parents so no transform points at a freed parent.
    while (!objects_.empty())
        objects_.pop_back();
}

void Scene::adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    if (!object->transform().parent()) roots_.push_back(object.get());
    objects_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::release(GameObject& object) {
    rootRemoved(object);
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::rootAdded(GameObject& object) {
    if (std::find(roots_.begin(), roots_.end(), &object) == roots_.end()) roots_.push_back(&object);
}

void Scene::rootRemoved(GameObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
}

void Scene::setLive(bool live) {
    live_ = live;
    std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots)
        root->refreshActiveInHierarchy();
}

}  // namespace engine
