// Variant construction, copying, string sharing, the cached text of numbers,
// and the VariantList placeholder.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/array_value.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "value_samples.h"

namespace wexlar {
namespace {

using namespace test;

// Type codes run from 1 to 7 in the order Int32, Int64, Double, String, Array, Reference, Handle.
// A default Variant is Int32 0.
TEST(Variant, TypeCodesOfEveryKind) {
  Variant target;
  const struct {
    Variant value;
    int code;
  } cases[] = {
      {i32(1), 1},       {i64(2147483648LL), 2}, {dbl(1.0), 3},           {str("1"), 4},
      {intVector(2), 5}, {reference(target), 6}, {handle(0x1A2B4), 7},
  };
  for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.value.type()), c.code);
  EXPECT_EQ(Variant().type(), VariantType::Int32);
  EXPECT_EQ(Variant().toText(), "0");
}

// Each setter discards what the variant held, arrays included, and reset returns it to Int32 0.
// Setting a string from the variant's own text, even an overlapping suffix, must still give "self"
// and then "elf". After a number has cached its text, a new string reads as "ab" and converts to
// 0.
TEST(Variant, SettersReplaceContentsOfAnyKind) {
  Variant v = intVector(3);
  v.setString("abc");
  EXPECT_EQ(v.type(), VariantType::String);
  EXPECT_EQ(v.asArray(), nullptr);
  v.setInt64(-5);
  EXPECT_EQ(v.toText(), "-5");
  v.setDouble(0.25);
  EXPECT_EQ(v.toText(), "0.25");
  Variant target(7);
  v.setReference(&target);
  EXPECT_EQ(v.asReference(), &target);
  EXPECT_EQ(v.toText(), "");
  v.reset();
  EXPECT_EQ(v.type(), VariantType::Int32);
  EXPECT_EQ(v.toText(), "0");
  // A string set from its own text survives the release of the old buffer.
  v.setString("self");
  v.setString(v.toText());
  EXPECT_EQ(v.toText(), "self");
  v.setString(v.toText().substr(1));  // reuses its own buffer, overlapping
  EXPECT_EQ(v.toText(), "elf");
  v.setInt32(12345);
  (void)v.toText();
  v.setString("ab");  // may reuse the number's cached-text buffer
  EXPECT_EQ(v.type(), VariantType::String);
  EXPECT_EQ(v.toText(), "ab");
  EXPECT_EQ(v.toInt32(), 0);
}

// A copied string shares one buffer, so the two c_str() pointers are equal. Each writer (concat,
// setString after copyFrom, appendText) leaves the other holder's text unchanged.
TEST(Variant, StringCopiesShareUntilWritten) {
  Variant original("hello");
  Variant copy = original;
  EXPECT_EQ(copy.c_str(), original.c_str());  // O(1) copy: one shared buffer

  copy.concat(str(" world"));
  EXPECT_EQ(original.toText(), "hello");
  EXPECT_EQ(copy.toText(), "hello world");

  Variant other;
  other.copyFrom(original);
  other.setString("x");
  EXPECT_EQ(original.toText(), "hello");

  Variant appended = original;
  appended.appendText("!");
  EXPECT_EQ(original.toText(), "hello");
  EXPECT_EQ(appended.toText(), "hello!");
}

// 5000 two-byte appends build a 10000-byte text. Growing by doubling needs a new buffer only once
// per doubling, so fewer than 20 distinct addresses appear.
TEST(Variant, ConcatGrowsGeometrically) {
  Variant s("");
  std::set<const char*> buffers;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    s.concat(str("xy"));
    expected += "xy";
    buffers.insert(s.c_str());
  }
  EXPECT_EQ(s.toText(), expected);
  // Doubling growth: a handful of buffers, not one per append.
  EXPECT_LT(buffers.size(), 20u);
}

// A number's text is built on the first read and kept, so a second c_str() returns the same
// pointer. Every change, whether arithmetic, a setter or logicalNot, must show fresh text, and
// makeString turns the current text into the string value.
TEST(Variant, NumberTextIsCachedUntilTheValueChanges) {
  Variant v(41);
  const char* first = v.c_str();
  EXPECT_STREQ(first, "41");
  EXPECT_EQ(v.c_str(), first);  // the same cached buffer on the next read

  v.add(i32(1));
  EXPECT_EQ(v.toText(), "42");
  v.multiply(dbl(0.5));
  EXPECT_EQ(v.toText(), "21");
  v.setInt64(123456789012345678LL);
  EXPECT_EQ(v.toText(), "123456789012345678");
  v.logicalNot();
  EXPECT_EQ(v.toText(), "0");
  v.setHandle(reinterpret_cast<void*>(uintptr_t{0x1A2B4}));
  EXPECT_EQ(v.toText(), "000000000001A2B4");
  v.makeString();
  EXPECT_EQ(v.type(), VariantType::String);
  EXPECT_EQ(v.toText(), "000000000001A2B4");

  // A copy of a number with a cached text shows the same and changes alone.
  Variant n(7);
  (void)n.toText();
  Variant m = n;
  m.add(i32(1));
  EXPECT_EQ(n.toText(), "7");
  EXPECT_EQ(m.toText(), "8");
}

// The in-place conversions truncate toward zero and keep the low 32 bits, so 4294967297 gives 1.
// Strings parse their leading number. Arrays and handles give 0 as numbers, while as strings a
// handle keeps its hex text and an array becomes empty.
TEST(Variant, InPlaceConversions) {
  const struct {
    Variant value;
    VariantType makeDoubleType;
    double asDouble;
    int32_t asInt32;
    const char* asString;
  } cases[] = {
      {i32(-3), VariantType::Double, -3.0, -3, "-3"},
      {dbl(3.9), VariantType::Double, 3.9, 3, "3.9"},
      {str("12abc"), VariantType::Double, 12.0, 12, "12abc"},
      {i64(4294967297LL), VariantType::Double, 4294967297.0, 1, "4294967297"},
      {intVector(2), VariantType::Double, 0.0, 0, ""},
      {handle(0xFF), VariantType::Double, 0.0, 0, "00000000000000FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asString);
    Variant d = c.value, i = c.value, s = c.value;
    d.makeDouble();
    i.makeInt32();
    s.makeString();
    EXPECT_EQ(d.type(), c.makeDoubleType);
    EXPECT_EQ(d.doubleValue(), c.asDouble);
    EXPECT_EQ(i.type(), VariantType::Int32);
    EXPECT_EQ(i.int32Value(), c.asInt32);
    EXPECT_EQ(s.type(), VariantType::String);
    EXPECT_EQ(s.toText(), c.asString);
  }
}

// copyFrom copies arrays element by element, nested ones included. Changing a number, a string or
// an inner element of the copy leaves the original as it was.
TEST(Variant, ArraysCopyDeeply) {
  Variant inner = intVector(2);
  Variant outer = intVector(3);
  outer.asArray()->at(1).setString("text");
  outer.asArray()->at(2) = inner;

  Variant copy;
  copy.copyFrom(outer);
  ASSERT_NE(copy.asArray(), outer.asArray());
  copy.asArray()->at(0).setInt32(99);
  copy.asArray()->at(1).concat(str("!"));
  copy.asArray()->at(2).asArray()->at(1).setInt32(-1);

  EXPECT_EQ(outer.asArray()->at(0).toText(), "0");
  EXPECT_EQ(outer.asArray()->at(1).toText(), "text");
  EXPECT_EQ(outer.asArray()->at(2).asArray()->at(1).toText(), "1");
  EXPECT_EQ(copy.asArray()->at(1).toText(), "text!");
  EXPECT_EQ(copy.asArray()->at(2).asArray()->at(1).toText(), "-1");
}

// Each source here lives inside the value being replaced: an element of v's own array, a moved
// element of w, or a text held in x's element. The results must still hold the source, and v's new
// array of 4 keeps 0 to 3. Copying v onto itself leaves it unchanged.
TEST(Variant, AssigningFromOwnElementIsSafe) {
  // The source lives inside the array that the assignment frees.
  Variant v = intVector(2);
  v.asArray()->at(0) = intVector(4);
  v.copyFrom(v.asArray()->at(0));
  ASSERT_TRUE(v.isArray());
  EXPECT_EQ(v.asArray()->elementCount(), 4u);
  EXPECT_EQ(v.asArray()->at(3).toText(), "3");

  Variant w = intVector(2);
  w.asArray()->at(1).setString("kept");
  w = std::move(w.asArray()->at(1));
  EXPECT_EQ(w.toText(), "kept");

  Variant x = intVector(1);
  x.asArray()->at(0).setString("inner");
  x.setString(x.asArray()->at(0).toText());
  EXPECT_EQ(x.toText(), "inner");

  v.copyFrom(v);  // self-copy does nothing
  EXPECT_EQ(v.asArray()->elementCount(), 4u);
}

// makeArray returns the existing array untouched. Otherwise it replaces the contents with an array
// of zero dimensions, whose text is empty.
TEST(Variant, MakeArrayKeepsAnExistingArray) {
  Variant v = intVector(3);
  ArrayValue* before = v.asArray();
  EXPECT_EQ(&v.makeArray(), before);
  EXPECT_EQ(v.asArray()->elementCount(), 3u);

  Variant s("text");
  ArrayValue& fresh = s.makeArray();
  EXPECT_TRUE(s.isArray());
  EXPECT_EQ(fresh.dimensionCount(), 0);
  EXPECT_EQ(s.toText(), "");
}

// A moved-from Variant is left as Int32 0. The static_asserts require non-throwing moves and a
// size of at most 24 bytes.
TEST(Variant, MovedFromIsInt32Zero) {
  Variant a("moving");
  Variant b(std::move(a));
  EXPECT_EQ(b.toText(), "moving");
  EXPECT_EQ(a.type(), VariantType::Int32);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(a.toText(), "0");
  static_assert(std::is_nothrow_move_constructible_v<Variant>);
  static_assert(std::is_nothrow_move_assignable_v<Variant>);
  static_assert(sizeof(Variant) <= 24);
}

// An index at or past size() yields an Int32 0 placeholder instead of growing the list. Writes to
// that placeholder are lost, while writes to in-range elements stick. append stores a copy, so
// later changes to the source do not show, and after clear every index reads the placeholder.
TEST(VariantList, ReadingPastTheEndYieldsInt32Zero) {
  VariantList list;
  Variant text("a");
  list.append(text);
  list.append(dbl(2.5));
  text.setString("changed");  // the list holds its own copy
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].toText(), "a");
  EXPECT_EQ(list.at(1).toText(), "2.5");

  const VariantList& readOnly = list;
  for (std::size_t index : {2u, 3u, 1000u}) {
    EXPECT_EQ(readOnly[index].type(), VariantType::Int32);
    EXPECT_EQ(readOnly[index].int32Value(), 0);
  }
  // A write through the placeholder never shows on a later read.
  list[5].setString("lost");
  EXPECT_EQ(list[5].toText(), "0");
  EXPECT_EQ(list.size(), 2u);

  list[1].setInt32(9);  // in-range writes stick (ByRef write-back)
  EXPECT_EQ(list[1].toText(), "9");
  list.clear();
  EXPECT_EQ(list[0].toText(), "0");
}

}  // namespace
}  // namespace wexlar
