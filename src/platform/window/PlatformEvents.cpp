#include "platform/window/PlatformEvents.hpp"

#include <algorithm>

namespace engine {

int PlatformEvents::addListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void PlatformEvents::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void PlatformEvents::dispatch(const SDL_Event& event) {
    // A listener may add or remove listeners; the ones present when the event came hear it.
    std::vector<Entry> current = listeners_;
    for (const Entry& entry : current)
        entry.listener(event);
}

}  // namespace engine
