#pragma once
// Operations over script arrays beyond element access: keeping the common
// region across a re-dimension, building the lists and tables that built-ins
// return, and the shape query behind UBound.
#include <cstddef>
#include <cstdint>

#include "core/array_value.h"
#include "core/variant.h"

namespace wexlar {

// For arrays with the same, non-zero number of dimensions: moves every element
// of `source` whose subscripts are valid in both into the same subscripts of
// `target`. Does nothing when the dimension counts differ.
void copyCommon(ArrayValue& target, ArrayValue&& source);

// Makes `variant` a fresh one-dimensional array of `count` elements (Int32 0).
// Returns the array, or nullptr when `count` is outside 1 .. 16,777,215.
ArrayValue* makeVector(Variant& variant, int32_t count);

// Element `index` of a one-dimensional array, or nullptr.
Variant* vectorElement(Variant& variant, int32_t index);

// Makes `variant` a fresh two-dimensional array of `rows` by `columns`
// elements (Int32 0), for the built-ins that return a table such as
// [count + 1][2]. Returns the array, or nullptr when the shape is not allowed.
ArrayValue* makeTable(Variant& variant, int32_t rows, int32_t columns);

// Element [row][column] of a two-dimensional array, or nullptr.
Variant* tableElement(Variant& variant, int32_t row, int32_t column);

// n = 0: the number of dimensions; 1 <= n <= that number: the size of
// dimension n; anything else (or a non-array): 0.
int32_t dimensionSize(const Variant& variant, int32_t n);

}  // namespace wexlar
