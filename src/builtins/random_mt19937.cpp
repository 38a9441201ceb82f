// MT19937 and the one generator behind Random.
#include "builtins/random_mt19937.h"

#include <ctime>

namespace wexlar {

// Each later word comes from the one before it through the MT19937 initialisation multiplier plus
// its index; index_ at the state size makes the first next() twist before reading.
void Mt19937::seed(std::uint32_t seedValue) {
  state_[0] = seedValue;
  for (int i = 1; i < kStateWords; ++i) {
    const std::uint32_t previous = state_[i - 1];
    state_[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
  }
  index_ = kStateWords;
}

void Mt19937::twist() {
  constexpr int kMiddle = 397;
  constexpr std::uint32_t kMatrix = 0x9908B0DFu;
  constexpr std::uint32_t kUpper = 0x80000000u;
  constexpr std::uint32_t kLower = 0x7FFFFFFFu;
  for (int i = 0; i < kStateWords; ++i) {
    // The top bit of word i joins the low 31 bits of the next word, wrapping at the end; an odd y
    // also mixes in the matrix constant.
    const std::uint32_t y = (state_[i] & kUpper) | (state_[(i + 1) % kStateWords] & kLower);
    state_[i] = state_[(i + kMiddle) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
  }
  index_ = 0;
}

std::uint32_t Mt19937::next() {
  if (index_ >= kStateWords) twist();
  std::uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

namespace {

struct ProcessGenerator {
  Mt19937 generator;
  bool seeded = false;
};

ProcessGenerator& processGenerator() {
  static ProcessGenerator instance;
  return instance;
}

}  // namespace

void seedRandom(std::uint32_t seedValue) {
  ProcessGenerator& g = processGenerator();
  g.generator.seed(seedValue);
  g.seeded = true;
}

double randomDraw() {
  ProcessGenerator& g = processGenerator();
  // Unseeded, the first draw seeds from the time in seconds.
  if (!g.seeded) seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  // Dividing by 2^32 keeps the draw in [0, 1): 4294967295 gives just under 1.
  return g.generator.next() * (1.0 / 4294967296.0);
}

}  // namespace wexlar
