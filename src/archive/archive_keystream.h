#pragma once
// The byte keystream that scrambles archive fields: the shared MT19937
// generator seeded with init_genrand(seed); each byte is bits 1..8 of one
// 32-bit output. Scrambling and unscrambling are the same XOR. Header-only so
// the packer can use it without the interpreter library.
#include <cstdint>
#include <span>

#include "core/mt19937.h"

namespace wexlar::archive {

class Keystream {
 public:
  explicit Keystream(uint32_t seed) : generator_(seed) {}

  uint32_t nextWord() { return generator_.next(); }

  uint8_t nextByte() { return static_cast<uint8_t>(generator_.next() >> 1); }

  // XORs every byte with the next keystream byte.
  void apply(std::span<uint8_t> bytes) {
    for (uint8_t& b : bytes) b ^= nextByte();
  }

 private:
  Mt19937 generator_;
};

// Scrambles (or unscrambles) a whole field with a fresh keystream.
inline void scramble(std::span<uint8_t> bytes, uint32_t seed) {
  Keystream stream(seed);
  stream.apply(bytes);
}

}  // namespace wexlar::archive
