#pragma once
// ArrayValue: the object owned by an Array Variant — a rectangular block of up
// to 64 dimensions whose elements are Variants, stored in row-major order (the
// last subscript varies fastest). Every element starts as Int32 0, which is
// exactly how an untouched element reads. Copying an ArrayValue copies every
// element deeply (elements may be arrays themselves).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/small_blocks.h"
#include "core/variant.h"

namespace wexlar {

class ArrayValue {
 public:
  static constexpr int kMaxDimensions = 64;
  // The largest number of elements an array may hold.
  static constexpr int64_t kMaxElements = 0xFFFFFF;

  // An array object without shape: no dimensions, no elements.
  ArrayValue() = default;
  ArrayValue(const ArrayValue&) = default;
  ArrayValue(ArrayValue&&) noexcept = default;
  ArrayValue& operator=(const ArrayValue&) = default;
  ArrayValue& operator=(ArrayValue&&) noexcept = default;

  // Array objects come and go with every split and every array a function
  // returns: they take small blocks.
  static void* operator new(std::size_t bytes) { return small_blocks::allocate(bytes); }
  static void operator delete(void* block, std::size_t bytes) noexcept { small_blocks::release(block, bytes); }

  // Drops every element and takes the new shape with all elements Int32 0.
  // Fails (returning false and leaving the array without shape) when there are
  // no sizes, more than 64, a size below 1, or when the running product of the
  // sizes, taken in order, exceeds kMaxElements.
  bool allocate(std::span<const int32_t> sizes);
  // Back to an array without shape.
  void clear() noexcept;

  int dimensionCount() const noexcept { return static_cast<int>(sizes_.size()); }
  // Size of dimension `index` (0-based); 0 for an index outside the shape.
  int32_t dimensionSize(int index) const noexcept {
    return index >= 0 && index < dimensionCount() ? sizes_[static_cast<std::size_t>(index)] : 0;
  }
  std::span<const int32_t> dimensionSizes() const noexcept { return sizes_; }
  std::size_t elementCount() const noexcept { return elements_.size(); }

  // Row-major slot of the subscripts, or -1 unless there is exactly one
  // subscript per dimension and each lies in 0 .. size - 1.
  int64_t flatIndex(std::span<const int32_t> subscripts) const noexcept;
  // The element at the subscripts, or null when flatIndex would be -1.
  Variant* element(std::span<const int32_t> subscripts) noexcept;
  const Variant* element(std::span<const int32_t> subscripts) const noexcept;

  // Element by row-major slot; the slot must be below elementCount().
  Variant& at(std::size_t slot) noexcept { return elements_[slot]; }
  const Variant& at(std::size_t slot) const noexcept { return elements_[slot]; }
  std::span<Variant> elements() noexcept { return elements_; }
  std::span<const Variant> elements() const noexcept { return elements_; }

 private:
  std::vector<int32_t, small_blocks::Allocator<int32_t>> sizes_;
  std::vector<Variant, small_blocks::Allocator<Variant>> elements_;
};

}  // namespace wexlar
