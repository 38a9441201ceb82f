// Hexadecimal parsing and formatting.
#include <gtest/gtest.h>

#include <string>

#include "core/hex.h"

namespace wexlar {
namespace {

// The output starts at 12345 so every case shows that parseHex overwrites it, with 0 required on
// failure. Eight digits wrap into the signed range, so "FFFFFFFF" is -1 and "80000000" is
// INT32_MIN. A ninth digit, a sign, a space or an "0x" prefix fails, and the empty text succeeds
// as 0.
TEST(Hex, Parse) {
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {
      {"", true, 0},           {"0", true, 0},           {"1F", true, 31},
      {"1f", true, 31},        {"FFFFFFFF", true, -1},   {"7FFFFFFF", true, 2147483647},
      {"80000000", true, -2147483647 - 1},               {"00000001", true, 1},
      {"123456789", false, 0}, {"1G", false, 0},         {"-1", false, 0},
      {" 1", false, 0},        {"0x1", false, 0},
  };
  for (const auto& c : cases) {
    int32_t value = 12345;
    EXPECT_EQ(parseHex(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// The same contract at 64 bits: up to sixteen digits of either case succeed, and a seventeenth
// digit fails.
TEST(Hex, Parse64) {
  const struct {
    const char* text;
    bool ok;
    uint64_t value;
  } cases[] = {
      {"", true, 0},
      {"00012AbC", true, 0x12ABC},
      {"FFFFFFFFFFFFFFFF", true, ~uint64_t{0}},
      {"0000000100000000", true, uint64_t{1} << 32},
      {"00000000FFFFFFFF", true, 0xFFFFFFFFu},
      {"10000000000000000", false, 0},
      {"0x1234", false, 0},
      {"12 4", false, 0},
  };
  for (const auto& c : cases) {
    uint64_t value = 12345;
    EXPECT_EQ(parseHex64(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// formatHex writes exactly `digits` zero-padded characters, keeps the low digits, and returns
// whether the value fit. For example, 255 in one digit gives "F" and false, and -1 in four digits
// gives "FFFF" and false. The "junk" start shows that the text is replaced, not appended to.
TEST(Hex, Format) {
  const struct {
    int32_t value;
    int digits;
    const char* text;
    bool fits;
  } cases[] = {
      {255, 4, "00FF", true},     {255, 1, "F", false},        {255, 2, "FF", true},
      {-1, 8, "FFFFFFFF", true},  {-1, 4, "FFFF", false},      {0, 0, "", true},
      {1, 0, "", false},          {0x12345678, 8, "12345678", true},
      {0xABC, 10, "0000000ABC", true}, {-2147483647 - 1, 8, "80000000", true},
  };
  for (const auto& c : cases) {
    std::string text = "junk";
    EXPECT_EQ(formatHex(c.value, c.digits, text), c.fits) << c.value << "/" << c.digits;
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace wexlar
