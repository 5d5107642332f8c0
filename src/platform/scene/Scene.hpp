#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// The objects of one loaded scene. A scene is live once it has been switched in: its objects are awake
// and take part in the frame. A scene being built in the background is not live yet.
class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

  private:
    friend class GameObject;
    friend class Engine;

    void adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    void rootAdded(GameObject& object);
    void rootRemoved(GameObject& object);
    void setLive(bool live);
    void clear();

    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, children included
    std::vector<GameObject*> roots_;                    // in creation order
};

}  // namespace engine
