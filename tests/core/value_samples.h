#pragma once
// Builders for test values of every kind, so tables can name them briefly.
#include <cstdint>
#include <string_view>

#include "core/array_value.h"
#include "core/variant.h"

namespace wexlar::test {

inline Variant i32(int32_t v) { return Variant(v); }
inline Variant i64(int64_t v) { return Variant(v); }
inline Variant dbl(double v) { return Variant(v); }
inline Variant str(std::string_view v) { return Variant(v); }
inline Variant handle(uintptr_t bits) {
  Variant v;
  v.setHandle(reinterpret_cast<void*>(bits));
  return v;
}
// A one-dimensional array of `count` Int32 elements 0, 1, 2, ...
inline Variant intVector(int32_t count) {
  Variant v;
  const int32_t sizes[] = {count};
  v.makeArray().allocate(sizes);
  for (int32_t i = 0; i < count; ++i) v.asArray()->at(static_cast<std::size_t>(i)).setInt32(i);
  return v;
}
inline Variant reference(Variant& target) {
  Variant v;
  v.setReference(&target);
  return v;
}

}  // namespace wexlar::test
