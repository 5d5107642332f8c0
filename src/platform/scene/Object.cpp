/*
 * Keeps the global slot table that turns a handle's slot and generation into a live object or
 * nullptr; constructors claim slots and the destructor returns them for reuse.
 */
#include "platform/scene/Object.hpp"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<std::uint32_t> free;
};

// Objects live on the main thread only.
SlotTable& table() {
    static SlotTable instance;
    return instance;
}

}  // namespace

Object::Object() {
    claimSlot();
}
Object::Object(const Object&) {
    claimSlot();
}

void Object::claimSlot() {
    SlotTable& t = table();
    if (t.free.empty()) {
        t.slots.push_back({});
        slot_ = static_cast<std::uint32_t>(t.slots.size() - 1);
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[slot_];
    s.object = this;
    // A new generation per claim stops handles to the slot's former object from matching. A fresh
    // slot starts at 1, and a wrap past the maximum skips 0, which means none.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    generation_ = s.generation;
}

Object::~Object() {
    SlotTable& t = table();
    t.slots[slot_].object = nullptr;
    t.free.push_back(slot_);
}

Object* Object::resolve(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
