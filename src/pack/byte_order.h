#pragma once
// Little-endian words as the archive stores them.
#include <cstdint>
#include <vector>

namespace wexlar::pack {

inline void putWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace wexlar::pack
