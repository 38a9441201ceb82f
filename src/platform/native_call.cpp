// Pads the slot list to the thunk's needs: at least the four register slots
// (the callee owns that shadow space whatever its parameter count) and an
// even count, so the stack stays 16-byte aligned at the call.
#include "platform/native_call.h"

#include <algorithm>
#include <vector>

extern "C" uint64_t wexlar_call_native(const void* function, const uint64_t* slots, uint64_t slotCount,
                                       uint64_t* floatingResult);

namespace wexlar {

NativeResult callNative(const void* function, std::span<const uint64_t> slots) {
  std::size_t count = slots.size() < 4 ? 4 : slots.size();
  count += count % 2;
  std::vector<uint64_t> padded(count, 0);
  std::copy(slots.begin(), slots.end(), padded.begin());
  NativeResult result;
  result.integer = wexlar_call_native(function, padded.data(), padded.size(), &result.floating);
  return result;
}

}  // namespace wexlar
