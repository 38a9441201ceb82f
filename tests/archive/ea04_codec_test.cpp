// The "EA04" encoder and decoder: hand-built bit streams for the length codes
// and the failure cases, and round trips through both decoding modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include "archive/archive_decompressor.h"
#include "pack/ea04_encoder.h"
#include "script/source_paths.h"
#include "support/pack_test_support.h"

namespace wexlar::archive {
namespace {

using testing::randomBytes;

// Builds a stream from a declared size and a text of '0'/'1' bits (blanks
// ignored), packed into 16-bit big-endian words padded with zeros.
std::vector<uint8_t> stream(uint32_t size, const std::string& bitText) {
  // The header is the four magic bytes followed by the declared output size as a 32-bit big-endian
  // number.
  std::vector<uint8_t> out = {'E', 'A', '0', '4', static_cast<uint8_t>(size >> 24),
                              static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size)};
  std::string bits;
  for (const char c : bitText) {
    if (c == '0' || c == '1') bits += c;
  }
  while (bits.size() % 16 != 0) bits += '0';
  // Each run of 8 bits becomes one byte with the first bit highest, so bits are written in the
  // order the decoder reads them.
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    out.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
  }
  return out;
}

// A literal: the flag 0, then the byte's eight bits.
std::string literalBits(unsigned value) {
  std::string s = "0";
  for (int bit = 7; bit >= 0; --bit) s += ((value >> bit) & 1u) ? '1' : '0';
  return s;
}

const std::string kLiteralX = literalBits('x');
// A match: the flag 1 and then a 15-bit offset, here 1, so the match repeats the last byte
// written.
const std::string kOffsetOne = "1 000000000000001";

// Decodes in both modes; they must agree.
DecodeStatus decodeBoth(const std::vector<uint8_t>& input, std::vector<uint8_t>& out,
                        uint32_t limit = 1u << 24) {
  const DecodeStatus memory = decompressEa04(input, out, limit);
  MemoryByteReader reader(input);
  VectorByteSink sink;
  const DecodeStatus streamed = decompressEa04(reader, sink, limit);
  // The two modes must give the same status and, on success, the same bytes.
  EXPECT_EQ(memory, streamed);
  if (memory == DecodeStatus::Ok) {
    EXPECT_EQ(out, sink.data);
  }
  return memory;
}

TEST(Ea04Decoder, LengthCodes) {
  struct Case {
    const char* bits;
    uint32_t length;
  };
  // Traced from the table: two bits give 3 to 5, and 11 escapes to three bits adding 6 to 12. Then
  // 111 escapes to five bits adding 13 to 43, and 11111 escapes to bytes added to 44, where 255
  // means another byte follows. So 44 + 255 + 1 = 300 and 44 + 255 + 255 + 0 = 554.
  const Case cases[] = {
      {"00", 3},
      {"01", 4},
      {"10", 5},
      {"11 000", 6},
      {"11 110", 12},
      {"11 111 00000", 13},
      {"11 111 11110", 43},
      {"11 111 11111 00000000", 44},
      {"11 111 11111 11111111 00000001", 300},
      {"11 111 11111 11111111 11111111 00000000", 554},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // A literal x, then a match of offset 1: the x repeated `length` times.
    std::vector<uint8_t> out;
    // The declared size is the one literal plus the match length, so the stream ends exactly on
    // the last copied byte.
    ASSERT_EQ(decodeBoth(stream(1 + c.length, kLiteralX + kOffsetOne + c.bits), out),
              DecodeStatus::Ok);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string(1 + c.length, 'x'));
  }
}

TEST(Ea04Decoder, MatchesCopyFromTheRightDistance) {
  // "abc", then offset 3 length 6 (abcabc), then offset 2 length 3 (overlapping: bcb).
  const std::string bits = literalBits('a') + literalBits('b') + literalBits('c') +
                           "1 000000000000011 11 000" + "1 000000000000010 00";
  std::vector<uint8_t> out;
  ASSERT_EQ(decodeBoth(stream(12, bits), out), DecodeStatus::Ok);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabcbcb");
}

TEST(Ea04Decoder, DamagedStreamsFailCleanly) {
  struct Case {
    const char* name;
    std::vector<uint8_t> input;
    DecodeStatus expected;
    uint32_t limit;
  };
  // Changes the fourth magic byte.
  std::vector<uint8_t> badMagic = stream(1, kLiteralX);
  badMagic[3] = '5';
  // The padded bits fill whole words, so the extra byte is a half word.
  std::vector<uint8_t> oddByte = stream(2, kLiteralX);
  oddByte.push_back(0);  // a single byte cannot form the next word
  // A size above the limit is TooLarge before any decoding. Bits that end before the declared size
  // are Truncated. Offset 0 or a reach before the first byte is BadReference. A match or run of
  // length bytes that passes the declared size is Overrun.
  const Case cases[] = {
      {"wrong magic", badMagic, DecodeStatus::BadHeader, 100},
      {"header cut short", {'E', 'A', '0', '4', 0, 0, 0}, DecodeStatus::BadHeader, 100},
      {"empty input", {}, DecodeStatus::BadHeader, 100},
      {"declared size above the limit", stream(101, kLiteralX), DecodeStatus::TooLarge, 100},
      {"bits run out", stream(5, kLiteralX), DecodeStatus::Truncated, 100},
      {"odd final byte", oddByte, DecodeStatus::Truncated, 100},
      {"match before any output", stream(3, kOffsetOne + "00"), DecodeStatus::BadReference, 100},
      {"offset zero", stream(4, kLiteralX + "1 000000000000000 00"), DecodeStatus::BadReference, 100},
      {"offset past the output", stream(4, kLiteralX + "1 000000000000010 00"),
       DecodeStatus::BadReference, 100},
      {"match longer than declared", stream(5, kLiteralX + kOffsetOne + "11 110"),
       DecodeStatus::Overrun, 100},
      {"endless 255 length bytes", stream(100, kLiteralX + kOffsetOne + "11 111 11111" +
                                                   std::string(64 * 8, '1')),
       DecodeStatus::Overrun, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> out;
    EXPECT_EQ(decodeBoth(c.input, out, c.limit), c.expected);
    // Every failure must leave the output empty, in both modes.
    EXPECT_TRUE(out.empty());
  }
}

TEST(Ea04Decoder, ImplausibleSizeIsRefusedBeforeAllocating) {
  // Eight input bytes cannot produce 4 GiB: refused without allocating it.
  std::vector<uint8_t> out;
  // The limit is the largest possible, so only the size-against-input check can refuse it.
  EXPECT_EQ(decompressEa04(stream(0xFFFFFFFFu, kLiteralX), out, 0xFFFFFFFFu),
            DecodeStatus::TooLarge);
}

// Picks pieces from a small vocabulary with a seeded generator, so the text repeats like a script
// and compresses. It is cut to exactly n bytes.
std::vector<uint8_t> textLike(std::size_t n, uint32_t seed) {
  static const char* const kWords[] = {"Local ", "$count", " = ", "WinWaitActive(", "\"Untitled\"",
                                       ", 5)", "\r\n", "If ", " Then", "EndIf", "For $i = 1 To ",
                                       "Next", "ConsoleWrite(", "@CRLF", "; note\r\n"};
  std::mt19937 gen(seed);
  std::string s;
  while (s.size() < n) s += kWords[gen() % std::size(kWords)];
  s.resize(n);
  return testing::bytesOf(s);
}

TEST(Ea04RoundTrip, EverySizeAndKindDecodesToTheInput) {
  // Sizes include the empty input and fall on either side of 32768, which is one past the largest
  // 15-bit offset, as well as 65536 and 131072.
  const std::size_t sizes[] = {0, 1, 2, 3, 4, 100, 32767, 32768, 32769, 65535, 65536, 65537,
                               131071, 131072, 131073, 300000};
  struct Kind {
    const char* name;
    std::vector<uint8_t> (*make)(std::size_t, uint32_t);
  };
  const Kind kinds[] = {
      {"random", [](std::size_t n, uint32_t s) { return randomBytes(n, s); }},
      {"zeros", [](std::size_t n, uint32_t) { return std::vector<uint8_t>(n, 0); }},
      {"period 3", [](std::size_t n, uint32_t) {
         std::vector<uint8_t> v(n);
         for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>("abc"[i % 3]);
         return v;
       }},
      {"period 40000", [](std::size_t n, uint32_t s) {
         // Repeats at a distance beyond the window: no match may reach it.
         const std::vector<uint8_t> unit = randomBytes(40000, s);
         std::vector<uint8_t> v(n);
         for (std::size_t i = 0; i < n; ++i) v[i] = unit[i % unit.size()];
         return v;
       }},
      {"text", textLike},
  };
  // Each kind and size gets a fresh seed, so no two inputs are the same.
  uint32_t seed = 1;
  for (const Kind& kind : kinds) {
    for (const std::size_t n : sizes) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n));
      const std::vector<uint8_t> data = kind.make(n, seed++);
      std::vector<uint8_t> packed, unpacked;
      ASSERT_TRUE(pack::encodeEa04(data, packed));
      // The limit equals n, so a declared size exactly at the limit must be accepted.
      ASSERT_EQ(decodeBoth(packed, unpacked, static_cast<uint32_t>(n)), DecodeStatus::Ok);
      ASSERT_EQ(unpacked, data);
      // Nothing grows by more than the literal flag bits and the header.
      EXPECT_LE(packed.size(), 8 + (n * 9 + 15) / 16 * 2);
    }
  }
}

TEST(Ea04RoundTrip, RepetitiveInputShrinks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    double maxRatio;
  };
  // All-zero data must shrink below 1 percent, and the generated text below 35 percent.
  const Case cases[] = {
      {"zeros", std::vector<uint8_t>(1 << 20, 0), 0.01},
      {"text", textLike(200000, 7), 0.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> packed;
    ASSERT_TRUE(pack::encodeEa04(c.data, packed));
    EXPECT_LT(static_cast<double>(packed.size()) / static_cast<double>(c.data.size()), c.maxRatio);
  }
}

TEST(Ea04RoundTrip, MatchLongerThanTheWindowSurvivesStreamMode) {
  // 1000 literals and a single match of 300000 bytes (about 1200 length
  // bytes): far longer than the 131072-byte window the stream decoder cycles through.
  std::vector<uint8_t> data = randomBytes(1000, 3);
  // Appends the first 1000 bytes 300 times, giving 301000 bytes in which everything after the
  // start repeats at distance 1000.
  for (int i = 0; i < 300; ++i) data.insert(data.end(), data.begin(), data.begin() + 1000);
  std::vector<uint8_t> packed, unpacked;
  ASSERT_TRUE(pack::encodeEa04(data, packed));
  // About 1125 bytes go to the 1000 literals at 9 bits each, and about 1200 to the length bytes,
  // which keeps the total under 2500.
  EXPECT_LT(packed.size(), 2500u);
  ASSERT_EQ(decodeBoth(packed, unpacked, static_cast<uint32_t>(data.size())), DecodeStatus::Ok);
  EXPECT_EQ(unpacked, data);
}

// The project's own files: its scripts and sources, found from this file's path.
std::filesystem::path projectRoot() {
  // __FILE__ is this source's path, and three parent steps go from
  // tests/archive/ea04_codec_test.cpp up to the project root.
  std::string here = __FILE__;
#ifdef _WIN32
  if (!here.empty() && here[0] == '/') here = "Z:" + here;  // a Unix path seen through Wine
#endif
  return std::filesystem::path(here).parent_path().parent_path().parent_path();
}

TEST(Ea04RoundTrip, ProjectFilesDecodeToThemselves) {
  std::size_t files = 0, scripts = 0;
  for (const char* folder : {"tests/scripts", "src/script", "src/archive", "src/pack"}) {
    std::error_code ec;
    // With the error_code overload a missing folder yields no entries instead of throwing.
    for (const auto& item : std::filesystem::directory_iterator(projectRoot() / folder, ec)) {
      std::vector<uint8_t> data;
      if (!item.is_regular_file() || !readWholeFile(item.path(), data)) continue;
      SCOPED_TRACE(item.path().string());
      std::vector<uint8_t> packed, unpacked;
      ASSERT_TRUE(pack::encodeEa04(data, packed));
      ASSERT_EQ(decodeBoth(packed, unpacked, static_cast<uint32_t>(data.size())), DecodeStatus::Ok);
      ASSERT_EQ(unpacked, data);
      // Only files over 2000 bytes are held to the ratio, since small files have too little
      // repetition.
      if (data.size() > 2000) {
        EXPECT_LT(packed.size(), data.size() * 7 / 10);  // text shrinks by a third or more
      }
      ++files;
      scripts += item.path().extension() == ".wx";
    }
  }
  // At least one .wx script and more than 20 files must be found, so empty or missing folders
  // cannot pass unnoticed.
  EXPECT_GT(scripts, 0u);
  EXPECT_GT(files, 20u);
}

TEST(Ea04RoundTrip, RandomInputsWithRandomStructure) {
  std::mt19937 gen(99);
  for (int round = 0; round < 200; ++round) {
    // Random pieces of fresh bytes and copies of earlier bytes.
    std::vector<uint8_t> data;
    // Up to 19 pieces. The first piece is always fresh bytes, so a copy always has something to
    // read.
    const int pieces = static_cast<int>(gen() % 20);
    for (int p = 0; p < pieces; ++p) {
      if (data.empty() || gen() % 2) {
        const std::vector<uint8_t> fresh = randomBytes(gen() % 300, gen());
        data.insert(data.end(), fresh.begin(), fresh.end());
      } else {
        const std::size_t from = gen() % data.size();
        const std::size_t length = gen() % 2000;
        for (std::size_t i = 0; i < length; ++i) {
          // The vector grows by one each step, so the modulus stays above i and this reads
          // data[from + i], which is always behind the end. A copy longer than its distance
          // therefore overlaps its own output, as a match does.
          const uint8_t b = data[from + i % (data.size() - from)];
          data.push_back(b);
        }
      }
    }
    std::vector<uint8_t> packed, unpacked;
    ASSERT_TRUE(pack::encodeEa04(data, packed));
    ASSERT_EQ(decodeBoth(packed, unpacked, static_cast<uint32_t>(data.size())), DecodeStatus::Ok);
    // The round number identifies the failing input, since the generator's sequence is fixed by
    // its seed.
    ASSERT_EQ(unpacked, data) << "round " << round;
  }
}

}  // namespace
}  // namespace wexlar::archive
