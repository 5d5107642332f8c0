/*
 * Serves blocks of up to 512 bytes from free lists, one per 16-byte size step, and leaves zero and
 * larger sizes to the aligned global operator new. An empty list is refilled by cutting up a 64
 * KiB chunk, and chunks stay allocated until static teardown. Blocks carry no header, so release
 * must be given the size that was passed to allocate. The lists are shared without a lock.
 */
#include "platform/memory/SmallObjectPool.hpp"

#include <array>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    // The link lies in the free block's own first bytes, so releasing a block overwrites what was
    // there.
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> chunks;

    void grow(std::size_t blockSize) {
        auto chunk = std::make_unique<std::byte[]>(kChunkBytes);
        // A remainder stays unused: 48-byte blocks fit 1365 times and leave 16 bytes.
        std::size_t count = kChunkBytes / blockSize;
        // Thread the free list in address order so consecutive components sit next to each other.
        for (std::size_t i = count; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * blockSize);
            block->next = free;
            free = block;
        }
        chunks.push_back(std::move(chunk));
    }
};

std::array<SizeClass, kLargest / kGranule>& classes() {
    static std::array<SizeClass, kLargest / kGranule> instance;
    return instance;
}

std::size_t classIndex(std::size_t size) {
    // Rounds up to whole granules: 1 to 16 give index 0, 17 gives 1 and 512 gives 31.
    return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* SmallObjectPool::allocate(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new (size, std::align_val_t{kGranule});
    std::size_t index = classIndex(size);
    SizeClass& sizeClass = classes()[index];
    if (!sizeClass.free) sizeClass.grow((index + 1) * kGranule);
    FreeBlock* block = sizeClass.free;
    sizeClass.free = block->next;
    return block;
}

void SmallObjectPool::release(void* memory, std::size_t size) {
    if (!memory) return;
    if (size == 0 || size > kLargest) {
        ::operator delete (memory, std::align_val_t{kGranule});
        return;
    }
    SizeClass& sizeClass = classes()[classIndex(size)];
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = sizeClass.free;
    sizeClass.free = block;
}

}  // namespace engine
