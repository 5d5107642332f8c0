#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Base of everything a scene owns (game objects, transforms, components). Each object holds a slot in
// a global table; a handle (Ref) stores the slot and its generation and reads as none once the object
// is gone, so no stale pointer is ever followed.
class Object {
  public:
    Object();
    virtual ~Object();

    // Copies carry none of the original's identity: a copy gets its own slot.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    // The object a slot holds when its generation still matches, otherwise nullptr.
    static Object* resolve(std::uint32_t slot, std::uint32_t generation);

  private:
    void claimSlot();

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// A checked handle to a scene object or component.
class RefBase {
  public:
    RefBase() = default;
    explicit RefBase(const Object* object)
        : slot_(object ? object->slot() : 0), generation_(object ? object->generation() : 0) {}

    Object* object() const { return generation_ ? Object::resolve(slot_, generation_) : nullptr; }
    bool alive() const { return object() != nullptr; }
    void reset() { slot_ = generation_ = 0; }
    void retarget(const Object* object) { *this = RefBase(object); }

    bool operator==(const RefBase& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

  private:
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0: none
};

template <class T>
class Ref : public RefBase {
  public:
    Ref() = default;
    Ref(T* target) : RefBase(target) {}   // NOLINT: a pointer converts to its handle on purpose
    Ref(T& target) : RefBase(&target) {}  // NOLINT

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return alive(); }
};

// Visits the handles a component holds, so copies can be remapped and dangling ones found.
class ReferenceVisitor {
  public:
    virtual ~ReferenceVisitor() = default;
    virtual void visit(RefBase& ref) = 0;

    template <class... Refs>
    void operator()(Refs&... refs) {
        (visit(refs), ...);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& ref : refs)
            visit(ref);
    }
};

}  // namespace engine
