// The String… built-ins through their handlers: normal, bad and hostile
// arguments, result types and @error.
#include <string>

#include "builtin_call.h"

namespace wexlar::testing {
namespace {

// These are short names for the result types expected in the rows.
constexpr VariantType kInt = VariantType::Int32;
constexpr VariantType kStr = VariantType::String;

using StringBuiltins = BuiltinCallTest;

TEST_F(StringBuiltins, MeasureAndCut) {
  // A Double's length is that of its shown text, so 12.50 shows as "12.5" and counts 4. An array
  // counts 0. A negative count gives an empty result from StringLeft, StringTrimLeft and
  // StringTrimRight. StringMid with a start of 0 or a length of 0 is empty, while a length of -1
  // or 2147483647 runs to the end.
  expectCases({
      {"STRINGLEN", {S("abc")}, kInt, "3"},
      {"STRINGLEN", {D(12.50)}, kInt, "4"},
      {"STRINGLEN", {S("")}, kInt, "0"},
      {"STRINGLEN", {A()}, kInt, "0"},
      {"STRINGLEFT", {S("abc"), I(5)}, kStr, "abc"},
      {"STRINGLEFT", {S("abc"), I(-1)}, kStr, ""},
      {"STRINGLEFT", {S("abc"), I(2)}, kStr, "ab"},
      {"STRINGLEFT", {I(123), I(9)}, kStr, "123"},
      {"STRINGLEFT", {S(""), I(3)}, kStr, ""},
      {"STRINGRIGHT", {S("abc"), I(2)}, kStr, "bc"},
      {"STRINGRIGHT", {S("abc"), I(0)}, kStr, ""},
      {"STRINGRIGHT", {S("abc"), L(1LL << 40)}, kStr, ""},  // low 32 bits: 0
      {"STRINGRIGHT", {S("abc"), I(-2147483647 - 1)}, kStr, ""},
      {"STRINGMID", {S("abcdef"), I(3)}, kStr, "cdef"},
      {"STRINGMID", {S("abcdef"), I(3), I(2)}, kStr, "cd"},
      {"STRINGMID", {S("abcdef"), I(0), I(2)}, kStr, ""},
      {"STRINGMID", {S("abcdef"), I(5), I(10)}, kStr, "ef"},
      {"STRINGMID", {S("abcdef"), I(7)}, kStr, ""},
      {"STRINGMID", {S("abcdef"), I(2), I(0)}, kStr, ""},
      {"STRINGMID", {S("abcdef"), I(2), I(-1)}, kStr, "bcdef"},
      {"STRINGMID", {S("abcdef"), I(2), I(2147483647)}, kStr, "bcdef"},
      {"STRINGMID", {S(""), I(1)}, kStr, ""},
      {"STRINGTRIMLEFT", {S("abc"), I(3)}, kStr, ""},
      {"STRINGTRIMLEFT", {S("abc"), I(0)}, kStr, "abc"},
      {"STRINGTRIMLEFT", {S("abc"), I(1)}, kStr, "bc"},
      {"STRINGTRIMLEFT", {S("abc"), I(-1)}, kStr, ""},
      {"STRINGTRIMRIGHT", {S("abc"), I(3)}, kStr, ""},
      {"STRINGTRIMRIGHT", {S("abc"), I(1)}, kStr, "ab"},
      {"STRINGTRIMRIGHT", {S("abc"), I(-2)}, kStr, ""},
      {"STRINGTRIMRIGHT", {D(1.5), I(0)}, kStr, "1.5"},
  });
}

TEST_F(StringBuiltins, SearchAndReplace) {
  // StringInStr ignores case by default, so "L" is found at 3, and flag 1 makes it case-sensitive.
  // Occurrence -1 searches from the right, finding the last "." at 4. Overlapping matches count,
  // so the second "aa" in "aaa" is at 2. Numbers are searched as their text.
  expectCases({
      {"STRINGINSTR", {S("Hello"), S("L")}, kInt, "3"},
      {"STRINGINSTR", {S("Hello"), S("L"), I(1)}, kInt, "0"},
      {"STRINGINSTR", {S("a.b.c"), S("."), I(0), I(-1)}, kInt, "4"},
      {"STRINGINSTR", {S("ab"), S("abcd"), I(0), I(-1)}, kInt, "0"},
      {"STRINGINSTR", {S("abc"), S("b"), I(0), I(0)}, kInt, "0", 1},
      {"STRINGINSTR", {S("aaa"), S("aa"), I(0), I(2)}, kInt, "2"},
      {"STRINGINSTR", {S("aaa"), S("aa"), I(0), I(-2147483647 - 1)}, kInt, "0"},
      {"STRINGINSTR", {I(12345), I(34)}, kInt, "3"},
      {"STRINGINSTR", {S(""), S("")}, kInt, "0"},
      {"STRINGREPLACE", {S("aAa"), S("a"), S("x")}, kStr, "xxx"},
      {"STRINGREPLACE", {S("aAa"), S("a"), S("x"), I(0), I(1)}, kStr, "xAx"},
      {"STRINGREPLACE", {S("aAa"), S("a"), S("x"), I(1)}, kStr, "xAa"},
      {"STRINGREPLACE", {S("aAa"), S("a"), S("x"), I(-1)}, kStr, "xxx"},
      {"STRINGREPLACE", {S("aaa"), S("a"), S("aa")}, kStr, "aaaaaa"},
      {"STRINGREPLACE", {S("abcdef"), I(2), S("XY")}, kStr, "aXYdef"},
      {"STRINGREPLACE", {S("abcdef"), L(2), S("XY")}, kStr, "aXYdef"},
      {"STRINGREPLACE", {S("abcdef"), I(5), S("XY")}, kStr, "abcdXY"},
      {"STRINGREPLACE", {S("abcdef"), I(6), S("XY")}, kStr, "", 1},
      {"STRINGREPLACE", {S("abcdef"), I(0), S("X")}, kStr, "", 1},
      {"STRINGREPLACE", {S("abcdef"), I(-5), S("X")}, kStr, "", 1},
      {"STRINGREPLACE", {S("abc"), L(1LL << 40), S("X")}, kStr, "", 1},
      {"STRINGREPLACE", {S("abc"), I(4), S("")}, kStr, "abc"},
      {"STRINGREPLACE", {S("a2b2"), D(2), S("x")}, kStr, "axbx"},  // a Double is searched for as text
      {"STRINGREPLACE", {S("a2b2"), S("2"), S("x")}, kStr, "axbx"},
      {"STRINGREPLACE", {S("abc"), S(""), S("x")}, kStr, "abc", 1},
      {"STRINGREPLACE", {S(""), S("a"), S("x")}, kStr, ""},
  });
}

TEST_F(StringBuiltins, CaseCarriageReturnsAndWhiteSpace) {
  const Variant array = A(2);
  // A Double converts to text with a three-digit exponent. StringAddCR adds a CR before every LF,
  // even one that already has a CR.
  expectCases({
      {"STRINGLOWER", {S("AbC1-Z")}, kStr, "abc1-z"},
      {"STRINGUPPER", {S("AbC1-z")}, kStr, "ABC1-Z"},
      {"STRINGUPPER", {S("")}, kStr, ""},
      {"STRINGLOWER", {D(1e20)}, kStr, "1e+020"},
      {"STRINGSTRIPCR", {S("\ra\r\nb\r")}, kStr, "a\nb"},
      {"STRINGADDCR", {S("a\nb\r\n")}, kStr, "a\r\nb\r\r\n"},
      {"STRINGADDCR", {S("")}, kStr, ""},
      {"STRINGSTRIPWS", {S("  a  b  "), I(1)}, kStr, "a  b  "},
      {"STRINGSTRIPWS", {S("  a  b  "), I(2)}, kStr, "  a  b"},
      {"STRINGSTRIPWS", {S("  a  b  "), I(3)}, kStr, "a  b"},
      {"STRINGSTRIPWS", {S("  a  b  "), I(7)}, kStr, "a b"},
      {"STRINGSTRIPWS", {S("  a \t b  "), I(8)}, kStr, "ab"},
      {"STRINGSTRIPWS", {S(""), I(7)}, kStr, ""},
      {"STRINGSTRIPWS", {I(5), I(0)}, kInt, "5"},
      {"STRINGSTRIPWS", {array, I(0)}, VariantType::Array, ""},
      {"STRINGSTRIPWS", {array, I(3)}, kInt, "1", 1},
  });
}

TEST_F(StringBuiltins, Classification) {
  struct Row {
    const char* name;
    const char* yes;
    const char* no;
  };
  // For each predicate, the yes text gives 1, the no text gives 0, and empty text also gives 0.
  // StringIsFloat needs a decimal point, so "1e5" fails. StringIsInt accepts a sign and leading
  // zeros.
  const Row rows[] = {
      {"STRINGISFLOAT", "-1.5", "1e5"},     {"STRINGISINT", "+007", "5.0"},
      {"STRINGISALPHA", "abcXYZ", "ab1"},   {"STRINGISALNUM", "ab1", "a b"},
      {"STRINGISDIGIT", "0123", "12a"},     {"STRINGISXDIGIT", "09afAF", "0x1"},
      {"STRINGISLOWER", "abc", "aBc"},      {"STRINGISUPPER", "ABC", "AB1"},
      {"STRINGISSPACE", " \t\r\n\v\f", " a"}, {"STRINGISASCII", "abc~\x7F", "a\x80"},
  };
  for (const Row& r : rows) {
    expectCases({
        {r.name, {S(r.yes)}, kInt, "1"},
        {r.name, {S(r.no)}, kInt, "0"},
        {r.name, {S("")}, kInt, "0"},
    });
  }
  expectCases({
      {"STRINGISFLOAT", {D(1.5)}, kInt, "1"},
      {"STRINGISFLOAT", {D(2.0)}, kInt, "0"},  // shows as "2"
      {"STRINGISDIGIT", {I(42)}, kInt, "1"},
  });
}

TEST_F(StringBuiltins, SplitBuildsCountedArrays) {
  struct Row {
    const char* s;
    const char* delimiters;
    std::vector<std::string> pieces;
    std::int32_t error;
  };
  // Each delimiter character splits on its own. Text with no delimiter comes back as one piece
  // with @error 1. Empty delimiters split into single characters, and empty text with empty
  // delimiters gives only the count element.
  const std::vector<Row> rows = {
      {"a;b,c", ";,", {"a", "b", "c"}, 0}, {"a,,b", ",", {"a", "", "b"}, 0}, {",", ",", {"", ""}, 0},
      {"abc", ",", {"abc"}, 1},            {"", ",", {""}, 1},                {"ab", "", {"a", "b"}, 0},
      {"", "", {}, 0},
  };
  for (const Row& r : rows) {
    Variant result;
    ASSERT_EQ(call("STRINGSPLIT", {S(r.s), S(r.delimiters)}, result), 0);
    EXPECT_EQ(engine.errorCode(), r.error) << r.s;
    const ArrayValue* array = result.asArray();
    ASSERT_NE(array, nullptr) << r.s;
    ASSERT_EQ(array->dimensionCount(), 1);
    // Element 0 holds the piece count as an Int, so the array has one more element than there are
    // pieces.
    ASSERT_EQ(array->elementCount(), r.pieces.size() + 1) << r.s;
    EXPECT_EQ(array->at(0).type(), kInt);
    EXPECT_EQ(array->at(0).toInt32(), static_cast<std::int32_t>(r.pieces.size()));
    for (std::size_t i = 0; i < r.pieces.size(); ++i) {
      EXPECT_EQ(array->at(i + 1).type(), kStr);
      EXPECT_EQ(array->at(i + 1).toText(), r.pieces[i]) << r.s << " piece " << i;
    }
  }
}

TEST_F(StringBuiltins, SplitRefusesMorePiecesThanAnArrayHolds) {
  // Either input yields kMaxElements or more pieces, and the count element makes one element more
  // still.
  const std::string huge(static_cast<std::size_t>(ArrayValue::kMaxElements), 'a');
  const std::string commas(static_cast<std::size_t>(ArrayValue::kMaxElements), ',');
  const std::string* texts[] = {&huge, &commas};
  const char* delimiters[] = {"", ","};
  for (int i = 0; i < 2; ++i) {
    Variant result;
    ASSERT_EQ(call("STRINGSPLIT", {S(*texts[i]), S(delimiters[i])}, result), 0);
    EXPECT_EQ(engine.errorCode(), 1) << i;
    EXPECT_EQ(result.type(), kStr) << i;
    EXPECT_EQ(result.toText(), "") << i;
  }
}

TEST_F(StringBuiltins, FormatConvertsEachValueOnce) {
  // "\\n" becomes a line feed. Output stops at the first conversion that has no value ("a%db"
  // gives "a"). Each value is converted once, as its conversion asks: "12abc" as %d is 12, "0x10"
  // as %f is 16.0, and the Int64 0x100000001 as %x is 1. Unsupported conversions are copied
  // literally.
  expectCases({
      {"STRINGFORMAT", {S("%05d|%-4s|%.2f\\n"), I(42), S("ab"), D(3.14159)}, kStr, "00042|ab  |3.14\n"},
      {"STRINGFORMAT", {S("%d%%"), I(50)}, kStr, "50%"},
      {"STRINGFORMAT", {S("a%db")}, kStr, "a"},
      {"STRINGFORMAT", {S("%s|%d|%.1f|%x"), D(2.5), S("12abc"), S("0x10"), L(0x100000001LL)}, kStr, "2.5|12|16.0|1"},
      {"STRINGFORMAT", {S("%d %s %d"), A(), A(), H(0)}, kStr, "0  0"},
      {"STRINGFORMAT", {S("%ld|%*d|%n%d"), I(1), I(2), I(3), I(4)}, kStr, "%ld|%*d|%n%d"},
      {"STRINGFORMAT", {S("%s"), S("%d%s%n")}, kStr, "%d%s%n"},  // a value is never a format
      {"STRINGFORMAT", {I(7)}, kStr, "7"},
      {"STRINGFORMAT", {S("")}, kStr, ""},
  });
  Variant result;
  ASSERT_EQ(call("STRINGFORMAT", {S("%999999999d%-999999999s|"), I(1), S("x")}, result), 0);
  // Each conversion is capped at 65535 characters, so two huge ones plus "|" give 2*65535+1
  // characters.
  EXPECT_EQ(result.toText().size(), 2u * 65535 + 1);
}

}  // namespace
}  // namespace wexlar::testing
