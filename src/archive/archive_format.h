#pragma once
// Layout constants of the script archive appended to a compiled executable.
// The reader (src/archive) and the packer (src/pack) both take them from here,
// so the two can never disagree. The masks and seeds only obscure the archive
// from a casual look; they are not a protection of any kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wexlar::archive {

// Masks XORed into the stored 32-bit numbers. M1 masks the three trailer
// words; M2..M6 are at most 16 bits wide.
inline constexpr uint32_t kM1 = 0x5A3C96E1u;  // trailer words
inline constexpr uint32_t kM2 = 0x2D4Bu;      // skipLength
inline constexpr uint32_t kM3 = 0x7E15u;      // passwordLength
inline constexpr uint32_t kM4 = 0x1C39u;      // entry nameLength
inline constexpr uint32_t kM5 = 0x6A27u;      // entry pathLength
inline constexpr uint32_t kM6 = 0x33D5u;      // storedSize and unpackedSize

// Keystream seeds: a field's seed is its length plus an addend (A1..A3), the
// entry data's seed is the password sum plus A4, and the entry tag uses S1.
inline constexpr uint32_t kA1 = 0x0000B7E1u;  // password
inline constexpr uint32_t kA2 = 0x00009E37u;  // entry name
inline constexpr uint32_t kA3 = 0x00007F4Au;  // entry path
inline constexpr uint32_t kA4 = 0x0000C6EFu;  // entry data
inline constexpr uint32_t kS1 = 0x000062A9u;  // entry tag

inline constexpr uint8_t kVersion = 4;
inline constexpr std::size_t kTrailerSize = 12;
inline constexpr std::string_view kEntryTag = "FILE";
inline constexpr std::size_t kMaxPasswordLength = 256;
inline constexpr std::size_t kMaxEntryStringLength = 263;  // name and path

// Fixed sizes of the reading and decompression buffers.
inline constexpr std::size_t kIoPieceSize = 65536;
inline constexpr std::size_t kWindowSize = 131072;
inline constexpr uint32_t kMaxMatchOffset = 32767;
inline constexpr uint32_t kMinMatchLength = 3;

// The "EA04" stream header: magic, then the decompressed size big-endian.
inline constexpr std::string_view kEa04Magic = "EA04";
inline constexpr std::size_t kEa04HeaderSize = 8;

// Entry names. Both contain '<' and '>', which no Windows file name may, so a
// FileInstall source can never collide with them.
inline constexpr std::string_view kScriptEntryName = ">WEXLAR SCRIPT<";
inline constexpr std::string_view kLinesEntryName = ">WEXLAR LINES<";

// The line-origin entry: where every physical line of the stored script came
// from. Little-endian words:
//   magic "WXLN", version 1, fileCount (<= 4096),
//   fileCount x { pathLength (<= kMaxOriginPathLength), path bytes },
//   lineCount, runCount,
//   runCount x { fileIndex (< fileCount), firstLineNumber, lineCount (>= 1) }
// The runs cover lineCount physical lines in order; line k of a run has the
// line number firstLineNumber + k.
inline constexpr std::string_view kLinesMagic = "WXLN";
inline constexpr uint32_t kLinesVersion = 1;
inline constexpr uint32_t kMaxOriginFiles = 4096;
inline constexpr uint32_t kMaxOriginPathLength = 1024;

}  // namespace wexlar::archive
