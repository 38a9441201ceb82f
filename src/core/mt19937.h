#pragma once
// The 32-bit Mersenne Twister (MT19937), seeded as init_genrand(seed). One
// generator for the whole system: Random draws from it and the archive's
// keystream is made from its outputs. Header-only and portable, so the packer
// builds it without the interpreter.
#include <array>
#include <cstdint>

namespace wexlar {

class Mt19937 {
 public:
  static constexpr int kStateWords = 624;

  explicit Mt19937(std::uint32_t seedValue = 5489u) { seed(seedValue); }

  // Word 0 is the seed; word i is 1812433253 * (w[i-1] ^ (w[i-1] >> 30)) + i.
  void seed(std::uint32_t seedValue) {
    state_[0] = seedValue;
    for (int i = 1; i < kStateWords; ++i) {
      const std::uint32_t previous = state_[i - 1];
      state_[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    index_ = kStateWords;  // the first draw regenerates the whole state
  }

  // The next tempered 32-bit output.
  std::uint32_t next() {
    if (index_ >= kStateWords) twist();
    std::uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

 private:
  void twist() {
    constexpr int kMiddle = 397;
    constexpr std::uint32_t kMatrix = 0x9908B0DFu;
    constexpr std::uint32_t kUpper = 0x80000000u;
    constexpr std::uint32_t kLower = 0x7FFFFFFFu;
    for (int i = 0; i < kStateWords; ++i) {
      const std::uint32_t y = (state_[i] & kUpper) | (state_[(i + 1) % kStateWords] & kLower);
      state_[i] = state_[(i + kMiddle) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    index_ = 0;
  }

  std::array<std::uint32_t, kStateWords> state_{};
  int index_ = kStateWords;
};

}  // namespace wexlar
