#pragma once

#include <cstddef>

namespace engine {

// Components and routine frames are small and made in runs; keeping them side by side in size-class
// pools lets the frame loop walk them without a cache miss each. Main thread only.
class SmallObjectPool {
  public:
    static void* allocate(std::size_t size);
    static void release(void* memory, std::size_t size);
};

}  // namespace engine
