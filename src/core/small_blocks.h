#pragma once
// Small blocks for the values' own storage: the texts of strings, array
// objects and their element vectors. A script makes and drops these by the
// million (every split, every concatenation), and the system heap is slow
// for that, so blocks up to kLargest bytes come from free lists, one per
// 16-byte size class, carved from 64 KB chunks that are kept for reuse.
// Larger blocks go to the system heap.
//
// Not thread-safe: values live on the interpreter's one thread (their
// reference counts are not atomic either).
#include <cstddef>
#include <new>

namespace wexlar::small_blocks {

inline constexpr std::size_t kLargest = 512;

// A block of at least `bytes` bytes, aligned for any value type; throws
// std::bad_alloc when memory runs out.
void* allocate(std::size_t bytes);
// Gives back a block from allocate(bytes), with the same `bytes`.
void release(void* block, std::size_t bytes) noexcept;

// A standard allocator over the small blocks, for containers of values.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(small_blocks::allocate(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { small_blocks::release(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace wexlar::small_blocks
