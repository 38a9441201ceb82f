// The keystream is the standard MT19937 generator and the checksum is the
// standard Adler-32: both checked against independent references.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string_view>
#include <vector>
#include "archive/archive_checksum.h"
#include "archive/archive_keystream.h"
#include "support/pack_test_support.h"

namespace wexlar::archive {
namespace {

TEST(Keystream, IsStandardMt19937) {
  const uint32_t seeds[] = {0, 1, 5489, 0xFFFFFFFFu, kS1, 263 + kA2};
  for (const uint32_t seed : seeds) {
    Keystream stream(seed);
    Keystream bytes(seed);
    std::mt19937 reference(seed);
    for (int i = 0; i < 2000; ++i) {  // past several regenerations of the state
      const uint32_t expected = reference();
      ASSERT_EQ(stream.nextWord(), expected) << "seed " << seed << " draw " << i;
      ASSERT_EQ(bytes.nextByte(), static_cast<uint8_t>((expected >> 1) & 0xFF));
    }
  }
  // The published first output for the default seed.
  EXPECT_EQ(Keystream(5489).nextWord(), 3499211612u);
}

TEST(Keystream, ScramblingTwiceRestores) {
  const std::vector<uint8_t> original = testing::randomBytes(5000, 8);
  std::vector<uint8_t> data = original;
  scramble(data, 1234);
  EXPECT_NE(data, original);
  scramble(data, 1234);
  EXPECT_EQ(data, original);
}

// Adler-32 with both sums taken modulo 65521 after every byte.
uint32_t bytewiseAdler32(std::span<const uint8_t> bytes) {
  uint32_t a = 1, b = 0;
  for (const uint8_t byte : bytes) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

TEST(Adler32, MatchesKnownValuesAndPiecewiseUpdates) {
  struct Case {
    std::string_view text;
    uint32_t expected;
  };
  const Case cases[] = {
      {"", 0x00000001u},
      {"a", 0x00620062u},
      {"abc", 0x024D0127u},
      {"Wikipedia", 0x11E60398u},
      {"message digest", 0x29750586u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adler32(testing::bytesOf(c.text)), c.expected) << c.text;
  }
  // Large input of 0xFF bytes exercises the deferred modulo: it must agree
  // with the sums taken modulo 65521 after every byte, for any split.
  const std::vector<uint8_t> big(1 << 20, 0xFF);
  const uint32_t whole = adler32(big);
  EXPECT_EQ(whole, bytewiseAdler32(big));
  for (const std::size_t split : {std::size_t{1}, std::size_t{5551}, std::size_t{5552}, std::size_t{65536}}) {
    Adler32 sum;
    sum.update(std::span<const uint8_t>(big.data(), split));
    sum.update(std::span<const uint8_t>(big.data() + split, big.size() - split));
    EXPECT_EQ(sum.value(), whole) << split;
  }
}

// Whole blocks of 32 bytes, the bytes after them, runs that end inside a
// block, and data that starts at any alignment.
TEST(Adler32, AgreesWithTheBytewiseSumsForAnyLengthAndAlignment) {
  const std::vector<uint8_t> data = testing::randomBytes(70032, 20261215);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 0; n <= 100; ++n) lengths.push_back(n);
  for (const std::size_t n : {5535, 5536, 5537, 5551, 5552, 5553, 11104, 11105, 69990}) lengths.push_back(n);
  for (const std::size_t offset : {0, 1, 7, 16, 31}) {
    for (const std::size_t n : lengths) {
      const std::span<const uint8_t> bytes(data.data() + offset, n);
      ASSERT_EQ(adler32(bytes), bytewiseAdler32(bytes)) << "offset " << offset << " length " << n;
    }
  }
}

}  // namespace
}  // namespace wexlar::archive
