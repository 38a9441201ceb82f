// Shape, limits, element addressing and copying of array objects.
#include <gtest/gtest.h>

#include <vector>

#include "core/array_ops.h"
#include "core/array_value.h"
#include "value_samples.h"

namespace wexlar {
namespace {

// Each case starts from a one-element array, so a refused allocate must be seen to reset it to no
// dimensions and no elements. 4096 × 4096 = 16,777,216 is refused, and up to 64 dimensions are
// allowed. A zero, a negative or an empty size list is refused.
TEST(ArrayValue, AllocateChecksDimensionsAndTheElementLimit) {
  const struct {
    std::vector<int32_t> sizes;
    bool ok;
    std::size_t count;
  } cases[] = {
      {{5}, true, 5},
      {{2, 3}, true, 6},
      {{2, 3, 4}, true, 24},
      {{4096, 4096}, false, 0},           // 16,777,216: one past the limit
      {{65536, 65536}, false, 0},         // a true product, not reduced modulo 2^32
      {{65536, 65536, 65536}, false, 0},
      {{256, 256, 256, 256}, false, 0},
      {{0}, false, 0},
      {{3, -1}, false, 0},
      {{}, false, 0},
      {std::vector<int32_t>(64, 1), true, 1},
      {std::vector<int32_t>(65, 1), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sizes.size());
    ArrayValue array;
    const int32_t first[] = {7};
    ASSERT_TRUE(array.allocate(first));
    EXPECT_EQ(array.allocate(c.sizes), c.ok);
    EXPECT_EQ(array.elementCount(), c.count);
    EXPECT_EQ(array.dimensionCount(), c.ok ? static_cast<int>(c.sizes.size()) : 0);
    if (c.ok) {
      for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        EXPECT_EQ(array.dimensionSize(static_cast<int>(i)), c.sizes[i]);
      }
    }
  }
}

// 4096 × 4095 = 16,773,120 elements fits, and the last subscripts map to slot 16,773,119.
TEST(ArrayValue, LargestArrayIsAllowed) {
  ArrayValue array;
  const int32_t sizes[] = {4096, 4095};
  ASSERT_TRUE(array.allocate(sizes));
  EXPECT_EQ(array.elementCount(), 4096u * 4095u);
  const int32_t last[] = {4095, 4094};
  EXPECT_EQ(array.flatIndex(last), 4096 * 4095 - 1);
}

// In a 2 × 3 array the slot is row × 3 + column, so {1, 2} → 5. A subscript out of range, a
// negative one or the wrong count of subscripts gives -1 and a null element.
TEST(ArrayValue, RowMajorAddressing) {
  ArrayValue array;
  const int32_t sizes[] = {2, 3};
  ASSERT_TRUE(array.allocate(sizes));
  const struct {
    std::vector<int32_t> subscripts;
    int64_t slot;
  } cases[] = {
      {{0, 0}, 0}, {{0, 2}, 2}, {{1, 0}, 3}, {{1, 2}, 5},
      {{2, 0}, -1}, {{0, 3}, -1}, {{0, -1}, -1}, {{1}, -1}, {{0, 0, 0}, -1}, {{}, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(array.flatIndex(c.subscripts), c.slot);
    Variant* element = array.element(c.subscripts);
    EXPECT_EQ(element, c.slot < 0 ? nullptr : &array.at(static_cast<std::size_t>(c.slot)));
  }
  // Fresh elements read as Int32 0; writes land in the addressed slot only.
  const int32_t at12[] = {1, 2};
  // Only slot 5 (row 1, column 2) may change; every other slot must still read "0".
  array.element(at12)->setString("x");
  for (std::size_t slot = 0; slot < array.elementCount(); ++slot) {
    EXPECT_EQ(array.at(slot).toText(), slot == 5 ? "x" : "0");
  }
}

// The tables built-ins return: rows by columns, addressed [row][column],
// replacing whatever the value held; a shape the array cannot take gives none.
TEST(ArrayOps, TablesAreRowsByColumns) {
  Variant table;
  table.setString("old");
  // dimensionSize(table, 0) gives the count of dimensions (2), and 1 and 2 give rows (3) and
  // columns (2). Element (2, 1) is slot 2 × 2 + 1 = 5, and (0, 1) is slot 1.
  ASSERT_NE(makeTable(table, 3, 2), nullptr);
  EXPECT_EQ(dimensionSize(table, 0), 2);
  EXPECT_EQ(dimensionSize(table, 1), 3);
  EXPECT_EQ(dimensionSize(table, 2), 2);
  tableElement(table, 2, 1)->setString("last");
  tableElement(table, 0, 1)->setInt32(7);
  EXPECT_EQ(table.asArray()->at(5).toText(), "last");
  EXPECT_EQ(table.asArray()->at(1).toInt32(), 7);
  EXPECT_EQ(tableElement(table, 3, 0), nullptr);
  EXPECT_EQ(tableElement(table, 0, 2), nullptr);
  EXPECT_EQ(tableElement(table, -1, 0), nullptr);
  Variant plain(int32_t{5});
  // A value that holds no array has no elements to address.
  EXPECT_EQ(tableElement(plain, 0, 0), nullptr);
  EXPECT_EQ(makeTable(table, 0, 2), nullptr);
  // A zero row count is refused, and 4096 × 4097 exceeds the element limit, so no table is made.
  EXPECT_EQ(makeTable(table, 4096, 4097), nullptr);
}

// Reallocating drops old contents, so slot 2 reads "0" again. A dimension index out of range gives
// 0, and clear leaves no element to address.
TEST(ArrayValue, ReallocateAndClearDropElements) {
  ArrayValue array;
  EXPECT_EQ(array.dimensionCount(), 0);
  EXPECT_EQ(array.dimensionSize(0), 0);
  const int32_t small[] = {3};
  ASSERT_TRUE(array.allocate(small));
  array.at(2).setString("gone");
  const int32_t bigger[] = {5};
  ASSERT_TRUE(array.allocate(bigger));
  EXPECT_EQ(array.at(2).toText(), "0");
  EXPECT_EQ(array.dimensionSize(1), 0);
  EXPECT_EQ(array.dimensionSize(-1), 0);
  array.clear();
  EXPECT_EQ(array.dimensionCount(), 0);
  EXPECT_EQ(array.elementCount(), 0u);
  const int32_t any[] = {0};
  EXPECT_EQ(array.element(any), nullptr);
}

// A copy is deep, down to the nested array held in element 3, so edits through the copy leave the
// original untouched. The copy then moves into holder whole.
TEST(ArrayValue, CopiesAreIndependent) {
  ArrayValue original;
  const int32_t sizes[] = {2, 2};
  ASSERT_TRUE(original.allocate(sizes));
  original.at(0).setString("a");
  original.at(3) = test::intVector(2);

  ArrayValue copy = original;
  copy.at(0).setString("b");
  copy.at(3).asArray()->at(0).setInt32(42);
  EXPECT_EQ(original.at(0).toText(), "a");
  EXPECT_EQ(original.at(3).asArray()->at(0).toText(), "0");
  EXPECT_EQ(copy.at(3).asArray()->at(0).toText(), "42");
  ASSERT_EQ(copy.dimensionSizes().size(), 2u);
  EXPECT_EQ(copy.dimensionSizes()[1], 2);

  Variant holder;
  holder.setArray(std::move(copy));
  ASSERT_TRUE(holder.isArray());
  EXPECT_EQ(holder.asArray()->at(0).toText(), "b");
}

}  // namespace
}  // namespace wexlar
