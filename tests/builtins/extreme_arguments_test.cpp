// Every built-in that takes a position, count, size, shift or number of
// digits, called with the extremes of each number type in that place: each
// call returns normally (a crash or an escaping exception fails the program)
// with the result and @error its rules give for such an argument. Integer
// arguments are read as 32-bit values, so 2^63 - 1 arrives as -1, -2^63 and
// every double out of range (or NaN) as 0. A NaN shows as "-1.#IND".
#include <windows.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "builtin_call.h"
#include "platform/kernel_handles.h"

namespace wexlar::testing {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

constexpr std::size_t kExtremeCount = 9;

std::array<Variant, kExtremeCount> extremes() {
  return {L(kInt64Max), L(kInt64Min), I(kInt32Max), I(kInt32Min), I(-1), I(0),
          D(1e300),     D(-1e300),    D(std::numeric_limits<double>::quiet_NaN())};
}

// One built-in with the extreme in argument `slot`, and what each extreme
// gives, in the order above, written "TYPE[ERROR]:TEXT": s String, i Int32,
// l Int64, d Double; no ERROR is @error 0.
struct ExtremeRow {
  const char* name;
  std::vector<Variant> args;
  std::size_t slot;
  std::array<const char*, kExtremeCount> expected;
};

struct Expected {
  VariantType type;
  std::int32_t error;
  std::string text;
};

Expected parse(std::string_view written) {
  const std::size_t colon = written.find(':');
  const char letter = written.front();
  const VariantType type = letter == 's'   ? VariantType::String
                           : letter == 'i' ? VariantType::Int32
                           : letter == 'l' ? VariantType::Int64
                                           : VariantType::Double;
  const std::string error(written.substr(1, colon - 1));
  return {type, error.empty() ? 0 : std::stoi(error), std::string(written.substr(colon + 1))};
}

class ExtremeArguments : public BuiltinCallTest {
 protected:
  void expectRows(const std::vector<ExtremeRow>& rows) {
    const auto values = extremes();
    for (const ExtremeRow& row : rows) {
      for (std::size_t i = 0; i < kExtremeCount; ++i) {
        std::vector<Variant> args = row.args;
        args[row.slot].copyFrom(values[i]);
        const Expected want = parse(row.expected[i]);
        const std::string label = std::string(row.name) + " argument " + std::to_string(row.slot + 1) + " = " +
                                  std::string(values[i].toText());
        Variant result;
        ASSERT_EQ(call(row.name, args, result), 0) << label;
        EXPECT_EQ(result.type(), want.type) << label;
        EXPECT_EQ(result.toText(), want.text) << label;
        EXPECT_EQ(engine.errorCode(), want.error) << label;
      }
    }
  }
};

//                       2^63-1     -2^63      2^31-1       -2^31        -1          0          1e300      -1e300      NaN
TEST_F(ExtremeArguments, StringPositionsCountsAndFlags) {
  expectRows({
      {"STRINGLEFT", {S("abc"), I(0)}, 1, {"s:", "s:", "s:abc", "s:", "s:", "s:", "s:", "s:", "s:"}},
      {"STRINGRIGHT", {S("abc"), I(0)}, 1, {"s:", "s:", "s:abc", "s:", "s:", "s:", "s:", "s:", "s:"}},
      {"STRINGMID", {S("abc"), I(0)}, 1, {"s:", "s:", "s:", "s:", "s:", "s:", "s:", "s:", "s:"}},
      {"STRINGMID", {S("abc"), I(2), I(0)}, 2, {"s:bc", "s:", "s:bc", "s:bc", "s:bc", "s:", "s:", "s:", "s:"}},
      {"STRINGTRIMLEFT", {S("abc"), I(0)}, 1, {"s:", "s:abc", "s:", "s:", "s:", "s:abc", "s:abc", "s:abc", "s:abc"}},
      {"STRINGTRIMRIGHT", {S("abc"), I(0)}, 1, {"s:", "s:abc", "s:", "s:", "s:", "s:abc", "s:abc", "s:abc", "s:abc"}},
      {"STRINGINSTR", {S("abab"), S("b"), I(0), I(0)}, 3, {"i:4", "i1:0", "i:0", "i:0", "i:4", "i1:0", "i1:0", "i1:0", "i1:0"}},
      {"STRINGINSTR", {S("aBab"), S("b"), I(0)}, 2, {"i:4", "i:2", "i:4", "i:4", "i:4", "i:2", "i:2", "i:2", "i:2"}},
      // A whole number is a position; a double is searched for as its text.
      {"STRINGREPLACE", {S("abc"), I(0), S("y")}, 1, {"s1:", "s1:", "s1:", "s1:", "s1:", "s1:", "s:abc", "s:abc", "s:abc"}},
      {"STRINGREPLACE", {S("aaa"), S("a"), S("b"), I(0)}, 3, {"s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb"}},
      {"STRINGSTRIPWS", {S(" a  b "), I(0)}, 1, {"s:ab", "s: a  b ", "s:ab", "s: a  b ", "s:ab", "s: a  b ", "s: a  b ", "s: a  b ", "s: a  b "}},
      {"STRINGFORMAT", {S("%d|%x"), I(0), I(0)}, 1, {"s:-1|0", "s:0|0", "s:2147483647|0", "s:-2147483648|0", "s:-1|0", "s:0|0", "s:0|0", "s:0|0", "s:0|0"}},
      {"STRINGFORMAT", {S("%.1e"), I(0)}, 1, {"s:9.2e+018", "s:-9.2e+018", "s:2.1e+009", "s:-2.1e+009", "s:-1.0e+000", "s:0.0e+000", "s:1.0e+300", "s:-1.0e+300", "s:nan"}},
      {"STRINGREGEXP", {S("abc"), S("b"), I(0)}, 2, {"s3:", "i:1", "s3:", "s3:", "s3:", "i:1", "i:1", "i:1", "i:1"}},
      {"STRINGREGEXP", {S("abc"), S("b"), I(0), I(1)}, 3, {"i:1", "i:1", "i:0", "i:1", "i:1", "i:1", "i:1", "i:1", "i:1"}},
      {"STRINGREGEXPREPLACE", {S("aaa"), S("a"), S("b"), I(0)}, 3, {"s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb", "s:bbb"}},
  });
}

//                       2^63-1     -2^63      2^31-1       -2^31        -1          0          1e300      -1e300      NaN
TEST_F(ExtremeArguments, NumbersBitsAndDigits) {
  expectRows({
      {"CHR", {I(0)}, 0, {"s:\xFF", "s:", "s:\xFF", "s:", "s:\xFF", "s:", "s:", "s:", "s:"}},
      {"HEX", {I(0), I(8)}, 0, {"s:FFFFFFFF", "s:00000000", "s:7FFFFFFF", "s:80000000", "s:FFFFFFFF", "s:00000000", "s:00000000", "s:00000000", "s:00000000"}},
      {"HEX", {I(255), I(0)}, 1, {"s1:", "s1:", "s1:", "s1:", "s1:", "s1:", "s1:", "s1:", "s1:"}},
      {"BITSHIFT", {I(1), I(0)}, 1, {"i:2", "i:1", "i:0", "i:1", "i:2", "i:1", "i:1", "i:1", "i:1"}},
      {"BITSHIFT", {I(0), I(-1)}, 0, {"i:-2", "i:0", "i:-2", "i:0", "i:-2", "i:0", "i:0", "i:0", "i:0"}},
      {"BITNOT", {I(0)}, 0, {"i:0", "i:-1", "i:-2147483648", "i:2147483647", "i:0", "i:-1", "i:-1", "i:-1", "i:-1"}},
      {"ROUND", {D(1.5), I(0)}, 1, {"d:0", "d:2", "d:1.5", "d:0", "d:0", "d:2", "d:2", "d:2", "d:2"}},
      {"ROUND", {I(0), I(2)}, 0, {"d:9.22337203685478e+018", "d:-9.22337203685478e+018", "d:2147483647", "d:-2147483648", "d:-1", "d:0", "d:1e+300", "d:-1e+300", "d:-1.#IND"}},
      {"MOD", {I(0), I(7)}, 0, {"d:1", "d:-1", "d:1", "d:-2", "d:-1", "d:0", "d:1", "d:-1", "d:-1.#IND"}},
      {"INT", {I(0)}, 0, {"l:9223372036854775807", "l:-9223372036854775808", "i:2147483647", "i:-2147483648", "i:-1", "i:0", "l:-9223372036854775808", "l:-9223372036854775808", "l:-9223372036854775808"}},
      {"UBOUND", {A(3), I(1)}, 1, {"i2:0", "i:1", "i2:0", "i2:0", "i2:0", "i:1", "i:1", "i:1", "i:1"}},
  });
}

// Random's bounds: whole numbers alone are no range (@error 1), nor is a
// non-positive or non-finite one (@error 2); every draw lies inside its range.
TEST_F(ExtremeArguments, RandomDrawsOnlyFromRealRanges) {
  const auto values = extremes();
  for (const Variant& x : values) {
    Variant result;
    ASSERT_EQ(call("RANDOM", {x}, result), 0);
    const bool usable = x.isDouble() && x.doubleValue() > 0 && std::isfinite(x.doubleValue());
    EXPECT_EQ(engine.errorCode(), !x.isDouble() ? 1 : usable ? 0 : 2) << x.toText();
    if (usable) EXPECT_TRUE(result.doubleValue() >= 0 && result.doubleValue() < x.doubleValue()) << x.toText();
    else EXPECT_EQ(result.toText(), "1") << x.toText();
    for (const Variant& y : values) {
      const double low = x.toDouble(), high = y.toDouble();
      const bool range = low < high && std::isfinite(low) && std::isfinite(high);
      for (int draw = 0; draw < 4; ++draw) {
        ASSERT_EQ(call("RANDOM", {x, y}, result), 0);
        EXPECT_EQ(engine.errorCode(), range ? 0 : 2) << x.toText() << ' ' << y.toText();
        if (range) {
          EXPECT_TRUE(result.isDouble() && result.doubleValue() >= low && result.doubleValue() < high)
              << x.toText() << ' ' << y.toText() << " gave " << result.toText();
        }
      }
    }
  }
}

// Counts and line numbers of reads, by name, from a file of two lines.
class ExtremeFileArguments : public ExtremeArguments {
 protected:
  void SetUp() override {
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    path_ = std::string(folder) + "wexlar-extreme-" + std::to_string(GetCurrentProcessId()) + ".txt";
    const UniqueHandle file(CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.get(), "ab\r\ncd\r\n", 8, &written, nullptr));
  }
  void TearDown() override { DeleteFileA(path_.c_str()); }
  std::string path_;
};

//                       2^63-1     -2^63      2^31-1       -2^31        -1          0          1e300      -1e300      NaN
TEST_F(ExtremeFileArguments, ReadCountsAndLineNumbers) {
  expectRows({
      {"FILEREAD", {S(path_), I(0)}, 1, {"s-1:", "s-1:", "s:ab\r\ncd\r\n", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:"}},
      {"FILEREADLINE", {S(path_), I(0)}, 1, {"s-1:", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:", "s-1:"}},
  });
}

}  // namespace
}  // namespace wexlar::testing
