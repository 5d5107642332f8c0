#pragma once

#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

// The window's events (keyboard, mouse, touch, game controller, window changes) handed to whoever
// listens, such as the input module. Listeners run in the order they were added.
class PlatformEvents {
  public:
    using Listener = std::function<void(const SDL_Event&)>;

    // Returns an id for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);
    void dispatch(const SDL_Event& event);

  private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
