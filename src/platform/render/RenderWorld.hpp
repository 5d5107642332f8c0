#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Drawable;
class Light;
class Sky;

// The enabled cameras, lights, skies and drawables, as they register themselves while active and enabled.
struct RenderWorld {
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<Sky*> skies;
    std::vector<Drawable*> drawables;

    template <class T>
    static void add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

RenderWorld& renderWorld();

}  // namespace engine
