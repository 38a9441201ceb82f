// The StringFormat formatter on its own: conversions, escapes, malformed and
// hostile conversions, and the piece cap.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "builtins/string_format.h"

namespace wexlar {
namespace {

// A value offered in all three conversions, as a script value would be.
struct TestValue {
  // Each kind of conversion reads its own field. A Double's text is "d", so a text conversion of a
  // Double is easy to spot in the output.
  std::int32_t asInt = 0;
  double asDouble = 0;
  std::string asText;
};
TestValue I(std::int32_t v) { return {v, static_cast<double>(v), std::to_string(v)}; }
TestValue D(double v) { return {static_cast<std::int32_t>(v), v, "d"}; }
TestValue S(std::string v) { return {0, 0, std::move(v)}; }

std::string format(std::string_view fmt, const std::vector<TestValue>& values) {
  // The callback receives the output string, the parsed conversion and the index of the value to
  // use. It appends through whichever of the three formatters matches the conversion letter.
  return formatWithValues(fmt, values.size(), [&](std::string& out, const FormatConversion& conversion, std::size_t i) {
    switch (conversionKind(conversion.letter)) {
      case ConversionKind::Integer: appendFormattedInt(out, conversion, values[i].asInt); break;
      case ConversionKind::Floating: appendFormattedDouble(out, conversion, values[i].asDouble); break;
      case ConversionKind::Text: appendFormattedText(out, conversion, values[i].asText); break;
    }
  });
}

constexpr double kInf = std::numeric_limits<double>::infinity();

struct FormatCase {
  const char* fmt;
  std::vector<TestValue> values;
  std::string expected;
};

TEST(StringFormatter, FormatsConversionsEscapesAndMalformedOnes) {
  // When values run out, the text before the next conversion is kept and output ends there
  // ("%d-%d" gives "1-"). A precision or left alignment overrides the 0 flag. Exponents have three
  // digits. Inf and nan follow the letter's case. \t, \r and \% are escapes, while \q and a
  // trailing lone backslash are kept as written.
  const std::vector<FormatCase> cases = {
      {"%05d|%-4s|%.2f\\n", {I(42), S("ab"), D(3.14159)}, "00042|ab  |3.14\n"},
      {"%d%%", {I(50)}, "50%"},
      {"a%db", {}, "a"},
      {"%d-%d", {I(1)}, "1-"},
      {"%d", {I(-2147483647 - 1)}, "-2147483648"},
      {"%i|%+d|% d|%+d", {I(3), I(5), I(5), I(-5)}, "3|+5| 5|-5"},
      {"%.3d|%5.3d|%-5d|", {I(7), I(-7), I(3)}, "007| -007|3    |"},
      {"[%.0d]", {I(0)}, "[]"},
      {"%x|%X|%#x|%#X|%#x", {I(255), I(255), I(255), I(255), I(0)}, "ff|FF|0xff|0XFF|0"},
      {"%x|%u|%o|%#o", {I(-1), I(-1), I(8), I(8)}, "ffffffff|4294967295|10|010"},
      {"%08.3d|%-08d|", {I(5), I(5)}, "     005|5       |"},
      {"%f|%.1f|%+.1f|%010.3f", {D(1.5), D(2.26), D(2.26), D(-3.14159)}, "1.500000|2.3|+2.3|-00003.142"},
      {"%#.0f|%.0f", {D(3), D(3)}, "3.|3"},
      {"%e|%E", {D(12345.678), D(0.00015)}, "1.234568e+004|1.500000E-004"},
      {"%g|%g|%g|%g|%G", {D(0.0001), D(100000), D(1e6), D(1.5), D(1e-5)}, "0.0001|100000|1e+006|1.5|1E-005"},
      {"%#g|%.3g|%.0g|%.20g", {D(1.5), D(1234.5), D(7), D(0.1)}, "1.50000|1.23e+003|7|0.10000000000000000555"},
      {"%f|%5.1f|%E|%+f", {D(kInf), D(std::numeric_limits<double>::quiet_NaN()), D(-kInf), D(-0.0)}, "inf|  nan|-INF|-0.000000"},
      {"%5s|%.1s|%-3s|%s", {S("ab"), S("ab"), S("a"), S("")}, "   ab|a|a  |"},
      {"\\t\\r\\%\\q%d\\", {I(1)}, "\t\r%\\q1\\"},
      {"%ld|%*d|%1.2.3f|%-+#0 5d", {I(5), I(6), D(1), I(7)}, "%ld|%*d|%1.2.3f|+7   "},
      {"%5d%n and %d", {I(1), I(2), I(3)}, "    1%n and 3"},
      {"50%", {I(1)}, "50%"},
      {"%", {I(1)}, "%"},
      {"", {I(1)}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.fmt, c.values), c.expected) << c.fmt;
}

TEST(StringFormatter, HugeWidthsAndPrecisionsStayWithinOnePiece) {
  const std::string longText(70000, 'a');
  struct Hostile {
    const char* fmt;
    TestValue value;
    std::size_t length;
    char first, last;
  };
  // Each result is capped at 65535 characters. The first and last characters show where padding or
  // zeros went: right-aligned padding leads, left-aligned padding trails.
  const Hostile cases[] = {
      {"%999999999d", I(1), 65535, ' ', '1'},
      {"%-99999999999999999999d", I(1), 65535, '1', ' '},
      {"%.70000d", I(1), 65535, '0', '1'},
      {"%.999999999f", D(1), 65535, '1', '0'},
      {"%.999999999e", D(1e300), 65535, '1', '0'},
      {"%0999999999.999999999f", D(-1e308), 65535, '-', '0'},
      {"%s", S(longText), 65535, 'a', 'a'},
      {"%70000.3s", S("xyz"), 65535, ' ', 'z'},
  };
  for (const auto& c : cases) {
    const std::string out = format(c.fmt, {c.value});
    ASSERT_EQ(out.size(), c.length) << c.fmt;
    EXPECT_EQ(out.front(), c.first) << c.fmt;
    EXPECT_EQ(out.back(), c.last) << c.fmt;
  }
  // Each conversion gets its own piece; literal text around them is kept.
  EXPECT_EQ(format("<%70000s>", {S("x")}).size(), 65537u);
}

TEST(StringFormatter, UsesAtMostThirtyTwoValues) {
  std::vector<TestValue> values;
  std::string fmt, expected;
  // The 40 conversions each have a value, but only the first 32 produce output. The remaining
  // eight add nothing.
  for (int i = 0; i < 40; ++i) {
    values.push_back(I(i % 10));
    fmt += "%d";
    if (i < 32) expected += std::to_string(i % 10);
  }
  EXPECT_EQ(format(fmt, values), expected);
}

TEST(StringFormatter, ParsesOnlyPlainConversions) {
  // Flags, width, precision and letter are all captured in one parse. Length modifiers, '*', flags
  // after the width, a second precision, the apostrophe flag, a missing '%' or letter, and %n are
  // all rejected.
  const auto conversion = parseConversion("%-+ #012.34G");
  ASSERT_TRUE(conversion.has_value());
  EXPECT_TRUE(conversion->leftAlign && conversion->plusSign && conversion->spaceSign && conversion->alternate && conversion->zeroPad);
  EXPECT_EQ(conversion->width, 12);
  EXPECT_EQ(conversion->precision, 34);
  EXPECT_EQ(conversion->letter, 'G');
  for (const char* bad : {"%hd", "%lld", "%*d", "%.*f", "%5-d", "%1.2.3f", "%'d", "d", "%", "%5n"}) {
    EXPECT_FALSE(parseConversion(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace wexlar
