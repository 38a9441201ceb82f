#include "core/small_blocks.h"

#include <array>
#include <cstdlib>

namespace wexlar::small_blocks {

namespace {

// Under the address sanitizer every block goes to the heap, so that a use
// after release is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::array<FreeBlock*, kClasses> free{};
  // The unused tail of the newest chunk.
  char* tail = nullptr;
  std::size_t tailBytes = 0;
};

Pools& pools() {
  // Chunks live as long as the process: blocks may be given back by values
  // destroyed during exit, after other statics.
  static Pools* const instance = new Pools();
  return *instance;
}

std::size_t classOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }

void* carve(Pools& p, std::size_t size) {
  if (p.tailBytes < size) {
    // What is left of the old chunk goes to the free lists, so nothing is lost.
    while (p.tailBytes >= kGranule) {
      const std::size_t piece = p.tailBytes >= kLargest ? kLargest : p.tailBytes - p.tailBytes % kGranule;
      auto* block = reinterpret_cast<FreeBlock*>(p.tail);
      const std::size_t index = classOf(piece);
      block->next = p.free[index];
      p.free[index] = block;
      p.tail += piece;
      p.tailBytes -= piece;
    }
    p.tail = static_cast<char*>(std::malloc(kChunkBytes));
    if (!p.tail) {
      p.tailBytes = 0;
      throw std::bad_alloc();
    }
    p.tailBytes = kChunkBytes;
  }
  void* block = p.tail;
  p.tail += size;
  p.tailBytes -= size;
  return block;
}

}  // namespace

void* allocate(std::size_t bytes) {
  if (bytes > kLargest || !kPooled) {
    if (void* block = std::malloc(bytes)) return block;
    throw std::bad_alloc();
  }
  Pools& p = pools();
  const std::size_t index = classOf(bytes);
  if (FreeBlock* block = p.free[index]) {
    p.free[index] = block->next;
    return block;
  }
  return carve(p, (index + 1) * kGranule);
}

void release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > kLargest || !kPooled) {
    std::free(block);
    return;
  }
  Pools& p = pools();
  const std::size_t index = classOf(bytes);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = p.free[index];
  p.free[index] = freed;
}

}  // namespace wexlar::small_blocks
