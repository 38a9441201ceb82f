#pragma once
// The list view's item record as another program reads it. Its layout
// follows that program's bitness: a 64-bit program takes pointers of eight
// bytes on eight-byte boundaries, a 32-bit (WOW64) one the packed 40-byte
// record of four-byte fields. Built as bytes, so either layout can be made
// (and checked) from the 64-bit interpreter.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wexlar {

struct ItemRecordLayout {
  std::size_t size;
  std::size_t pointerSize;
  std::size_t mask, item, subItem, state, stateMask, text, textCapacity;
};

// Fields: mask, item, sub-item, state, state mask, text pointer, text
// capacity, image, application value, indent.
inline constexpr ItemRecordLayout kItemRecord32{40, 4, 0, 4, 8, 12, 16, 20, 24};
inline constexpr ItemRecordLayout kItemRecord64{56, 8, 0, 4, 8, 12, 16, 24, 32};

// The fields the control built-ins set; the rest stay 0.
struct ItemRecordFields {
  uint32_t mask = 0;
  int32_t item = 0;
  int32_t subItem = 0;
  uint32_t state = 0;
  uint32_t stateMask = 0;
  uint64_t text = 0;  // an address in the list view's process
  int32_t textCapacity = 0;
};

std::vector<unsigned char> encodeItemRecord(const ItemRecordLayout& layout, const ItemRecordFields& fields);

}  // namespace wexlar
