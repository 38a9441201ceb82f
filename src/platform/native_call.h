#pragma once
// A call through a function address with a list of 64-bit argument slots, in
// the one calling convention of 64-bit Windows. The slot values are the raw
// machine words: an integer or address as it is, a double as its bit
// pattern, a float as its bit pattern in the low half.
#include <cstdint>
#include <span>

namespace wexlar {

struct NativeResult {
  uint64_t integer = 0;  // RAX: integers and addresses
  uint64_t floating = 0; // XMM0's low 64 bits: a double, or a float in the low half
};

// Calls `function` with `slots` as its arguments, in order.
NativeResult callNative(const void* function, std::span<const uint64_t> slots);

}  // namespace wexlar
