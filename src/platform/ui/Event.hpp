#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <span>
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
        // The entries stay alive through the call even if the list is cleared meanwhile. A click has one
        // or two listeners: those are held without a copy of the list on the heap.
        if (entries_.size() <= kHeldInPlace) {
            std::array<std::shared_ptr<Entry>, kHeldInPlace> running;
            std::copy(entries_.begin(), entries_.end(), running.begin());
            call(std::span(running.data(), entries_.size()), args...);
            return;
        }
        const std::vector<std::shared_ptr<Entry>> running = entries_;
        call(running, args...);
    }

  private:
    struct Entry {
        Listener call;
        bool removed;
    };
    static constexpr std::size_t kHeldInPlace = 4;

    static void call(std::span<const std::shared_ptr<Entry>> running, Args... args) {
        for (const auto& entry : running)
            if (!entry->removed) entry->call(args...);
    }
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
