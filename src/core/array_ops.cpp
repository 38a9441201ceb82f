/*
 * Supports script arrays in three ways: it moves the common region of two equally shaped arrays
 * into each other, it builds one- and two-dimensional arrays in a Variant and reads their
 * elements, and it reports an array's shape for UBound. copyCommon walks subscripts like an
 * odometer and turns them into positions through each array's flatIndex, so the two arrays may
 * differ in size.
 */
#include "core/array_ops.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace wexlar {

void copyCommon(ArrayValue& target, ArrayValue&& source) {
  const int dims = target.dimensionCount();
  if (dims == 0 || dims != source.dimensionCount()) return;
  std::array<int32_t, ArrayValue::kMaxDimensions> overlap{};
  for (int d = 0; d < dims; ++d) {
    overlap[static_cast<size_t>(d)] = std::min(target.dimensionSize(d), source.dimensionSize(d));
    // A zero size in any dimension leaves no common element.
    if (overlap[static_cast<size_t>(d)] <= 0) return;
  }
  // Walk the overlap with the last subscript turning fastest, moving whole
  // runs of the last dimension at a time.
  std::array<int32_t, ArrayValue::kMaxDimensions> subscripts{};
  // The span views subscripts, so each increment below changes what flatIndex sees.
  const std::span<const int32_t> index(subscripts.data(), static_cast<size_t>(dims));
  const int last = dims - 1;
  for (;;) {
    const int64_t from = source.flatIndex(index);
    const int64_t to = target.flatIndex(index);
    // Each run is the last dimension, whose elements lie next to each other. For example, a 2x3
    // target and a 3x2 source overlap 2x2, and the runs [0][0..1] and [1][0..1] are moved.
    for (int32_t k = 0; k < overlap[static_cast<size_t>(last)]; ++k)
      target.at(static_cast<size_t>(to + k)) = std::move(source.at(static_cast<size_t>(from + k)));
    // For a one-dimensional array d starts at -1, so one run is moved and the loop ends.
    int d = last - 1;
    while (d >= 0) {
      if (++subscripts[static_cast<size_t>(d)] < overlap[static_cast<size_t>(d)]) break;
      subscripts[static_cast<size_t>(d)] = 0;
      --d;
    }
    if (d < 0) return;
  }
}

ArrayValue* makeVector(Variant& variant, int32_t count) {
  ArrayValue& array = variant.makeArray();
  const int32_t sizes[1] = {count};
  return array.allocate(sizes) ? &array : nullptr;
}

Variant* vectorElement(Variant& variant, int32_t index) {
  ArrayValue* array = variant.asArray();
  if (!array) return nullptr;
  const int32_t subscripts[1] = {index};
  return array->element(subscripts);
}

ArrayValue* makeTable(Variant& variant, int32_t rows, int32_t columns) {
  ArrayValue& array = variant.makeArray();
  const int32_t sizes[2] = {rows, columns};
  return array.allocate(sizes) ? &array : nullptr;
}

Variant* tableElement(Variant& variant, int32_t row, int32_t column) {
  ArrayValue* array = variant.asArray();
  if (!array) return nullptr;
  const int32_t subscripts[2] = {row, column};
  return array->element(subscripts);
}

int32_t dimensionSize(const Variant& variant, int32_t n) {
  const ArrayValue* array = variant.asArray();
  if (!array) return 0;
  if (n == 0) return array->dimensionCount();
  // n counts from 1, so for a 3x4 array n = 2 gives 4.
  if (n >= 1 && n <= array->dimensionCount()) return array->dimensionSize(n - 1);
  return 0;
}

}  // namespace wexlar
