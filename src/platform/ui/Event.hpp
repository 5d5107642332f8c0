#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of callbacks, invoked in the order they were added. During an invoke, listeners added are not
// called until the next invoke and listeners removed are not called any more; a listener may clear the
// list it runs from (a button rebinding its own click) without ending itself. A copy (Instantiate)
// gets its own list with the same callbacks.
template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event& other) {
        for (const auto& entry : other.entries_)
            if (!entry->removed) addListener(entry->call);
    }
    Event& operator=(const Event& other) {
        if (this != &other) *this = Event(other);
        return *this;
    }
    Event(Event&&) = default;
    Event& operator=(Event&& other) {
        removeAllListeners();
        entries_ = std::move(other.entries_);
        return *this;
    }

    void addListener(Listener listener) {
        if (listener) entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), false}));
    }
    void removeAllListeners() {
        for (const auto& entry : entries_)
            entry->removed = true;
        entries_.clear();
    }
    std::size_t listenerCount() const { return entries_.size(); }

    void invoke(Args... args) const {
        // The entries stay alive through the call even if the list is cleared meanwhile.
        const std::vector<std::shared_ptr<Entry>> running = entries_;
        for (const auto& entry : running)
            if (!entry->removed) entry->call(args...);
    }

  private:
    struct Entry {
        Listener call;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
