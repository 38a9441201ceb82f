#include "core/array_value.h"

namespace wexlar {

bool ArrayValue::allocate(std::span<const int32_t> sizes) {
  clear();
  if (sizes.empty() || sizes.size() > static_cast<std::size_t>(kMaxDimensions)) return false;
  // The running product is checked after every factor, so it never needs more
  // than 48 bits and cannot wrap.
  int64_t count = 1;
  for (int32_t size : sizes) {
    if (size < 1) return false;
    count *= size;
    if (count > kMaxElements) return false;
  }
  sizes_.assign(sizes.begin(), sizes.end());
  elements_.resize(static_cast<std::size_t>(count));
  return true;
}

void ArrayValue::clear() noexcept {
  // Swap out first so that the elements are gone even if one of them owned
  // something referring back here.
  std::vector<Variant, small_blocks::Allocator<Variant>> dropped;
  dropped.swap(elements_);
  sizes_.clear();
}

int64_t ArrayValue::flatIndex(std::span<const int32_t> subscripts) const noexcept {
  if (sizes_.empty() || subscripts.size() != sizes_.size()) return -1;
  if (subscripts.size() == 1) {
    // Most arrays have one dimension.
    return subscripts[0] >= 0 && subscripts[0] < sizes_[0] ? subscripts[0] : -1;
  }
  int64_t slot = 0;
  for (std::size_t i = 0; i < subscripts.size(); ++i) {
    if (subscripts[i] < 0 || subscripts[i] >= sizes_[i]) return -1;
    slot = slot * sizes_[i] + subscripts[i];
  }
  return slot;
}

Variant* ArrayValue::element(std::span<const int32_t> subscripts) noexcept {
  const int64_t slot = flatIndex(subscripts);
  return slot < 0 ? nullptr : &elements_[static_cast<std::size_t>(slot)];
}

const Variant* ArrayValue::element(std::span<const int32_t> subscripts) const noexcept {
  const int64_t slot = flatIndex(subscripts);
  return slot < 0 ? nullptr : &elements_[static_cast<std::size_t>(slot)];
}

}  // namespace wexlar
