#pragma once
// The byte keystream that scrambles archive fields: the standard MT19937
// generator seeded with init_genrand(seed); each byte is bits 1..8 of one
// 32-bit output. Scrambling and unscrambling are the same XOR. Header-only so
// the packer can use it without the interpreter library.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace wexlar::archive {

class Keystream {
 public:
  explicit Keystream(uint32_t seed) {
    state_[0] = seed;
    for (uint32_t i = 1; i < kStateSize; ++i) {
      const uint32_t prev = state_[i - 1];
      state_[i] = 1812433253u * (prev ^ (prev >> 30)) + i;
    }
    next_ = kStateSize;  // the first draw regenerates the whole state
  }

  uint32_t nextWord() {
    if (next_ >= kStateSize) twist();
    uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  uint8_t nextByte() { return static_cast<uint8_t>(nextWord() >> 1); }

  // XORs every byte with the next keystream byte.
  void apply(std::span<uint8_t> bytes) {
    for (uint8_t& b : bytes) b ^= nextByte();
  }

 private:
  static constexpr uint32_t kStateSize = 624;
  static constexpr uint32_t kShift = 397;

  void twist() {
    constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu, kMatrix = 0x9908B0DFu;
    for (uint32_t i = 0; i < kStateSize; ++i) {
      const uint32_t y = (state_[i] & kUpper) | (state_[(i + 1) % kStateSize] & kLower);
      state_[i] = state_[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    next_ = 0;
  }

  std::array<uint32_t, kStateSize> state_{};
  uint32_t next_ = kStateSize;
};

// Scrambles (or unscrambles) a whole field with a fresh keystream.
inline void scramble(std::span<uint8_t> bytes, uint32_t seed) {
  Keystream stream(seed);
  stream.apply(bytes);
}

}  // namespace wexlar::archive
