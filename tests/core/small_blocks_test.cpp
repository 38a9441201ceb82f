// The small-block pool behind texts and arrays: blocks never overlap while
// held, come back for reuse, keep any value's alignment, and larger blocks
// go to the heap. A random mix of sizes from a fixed seed checks that every
// live block keeps what was written into it.
#include "core/small_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace wexlar {
namespace {

TEST(SmallBlocks, AReleasedBlockIsReusedForItsSize) {
  void* first = small_blocks::allocate(40);
  small_blocks::release(first, 40);
  void* second = small_blocks::allocate(33);  // the same 48-byte class
  EXPECT_EQ(first, second);
  small_blocks::release(second, 33);
}

TEST(SmallBlocks, BlocksAreAlignedAndLargeOnesWork) {
  for (std::size_t bytes : {1u, 16u, 17u, 500u, 512u, 513u, 100000u}) {
    void* block = small_blocks::allocate(bytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << bytes;
    std::memset(block, 0xAB, bytes);
    small_blocks::release(block, bytes);
  }
}

TEST(SmallBlocks, LiveBlocksKeepTheirBytesThroughRandomUse) {
  struct Held {
    unsigned char* block;
    std::size_t bytes;
    unsigned char mark;
  };
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> size(1, 700);
  std::vector<Held> held;
  for (int step = 0; step < 20000; ++step) {
    if (held.empty() || random() % 3 != 0) {
      const std::size_t bytes = size(random);
      auto* block = static_cast<unsigned char*>(small_blocks::allocate(bytes));
      const auto mark = static_cast<unsigned char>(random());
      std::memset(block, mark, bytes);
      held.push_back({block, bytes, mark});
    } else {
      const std::size_t index = random() % held.size();
      const Held h = held[index];
      for (std::size_t i = 0; i < h.bytes; ++i) ASSERT_EQ(h.block[i], h.mark) << "step " << step;
      small_blocks::release(h.block, h.bytes);
      held[index] = held.back();
      held.pop_back();
    }
  }
  for (const Held& h : held) {
    for (std::size_t i = 0; i < h.bytes; ++i) ASSERT_EQ(h.block[i], h.mark);
    small_blocks::release(h.block, h.bytes);
  }
}

TEST(SmallBlocks, ContainersUseTheAllocator) {
  std::vector<int, small_blocks::Allocator<int>> numbers;
  for (int i = 0; i < 1000; ++i) numbers.push_back(i);
  long long sum = 0;
  for (int n : numbers) sum += n;
  EXPECT_EQ(sum, 999 * 1000 / 2);
}

}  // namespace
}  // namespace wexlar
