#pragma once

#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace engine {

// The single-instance rule of the game's managers, called from awake: the first one becomes `instance`;
// a later one destroys its own object and reports false. With `survive`, the instance's object is kept
// across scene loads.
template <class T>
bool registerSingleton(Ref<T>& instance, T& self, bool survive = false) {
    if (instance && instance.get() != &self) {
        GameObject::destroy(self.gameObject());
        return false;
    }
    instance = Ref<T>(self);
    if (survive) GameObject::dontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace engine
