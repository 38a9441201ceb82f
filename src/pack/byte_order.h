#pragma once
// Little-endian numbers as the archive and the executable's headers store them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace wexlar::pack {

inline void putWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void putHalf(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Readers of a checked range: the caller has made sure `at` + the width fits.
inline uint16_t halfAt(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline uint32_t wordAt(std::span<const uint8_t> bytes, std::size_t at) {
  return uint32_t{bytes[at]} | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
         (uint32_t{bytes[at + 3]} << 24);
}

inline void setHalfAt(std::span<uint8_t> bytes, std::size_t at, uint16_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void setWordAt(std::span<uint8_t> bytes, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Zero bytes up to the next multiple of `unit`.
inline void padTo(std::vector<uint8_t>& out, std::size_t unit) {
  while (out.size() % unit != 0) out.push_back(0);
}

}  // namespace wexlar::pack
