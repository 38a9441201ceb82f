#pragma once
// The process-wide random number generator: the 32-bit Mersenne Twister
// (MT19937). Random draws from it; the engine seeds it once at start-up.
#include <array>
#include <cstdint>

namespace wexlar {

class Mt19937 {
 public:
  static constexpr int kStateWords = 624;

  explicit Mt19937(std::uint32_t seedValue = 5489u) { seed(seedValue); }

  // Word 0 is the seed; word i is 1812433253 * (w[i-1] ^ (w[i-1] >> 30)) + i.
  void seed(std::uint32_t seedValue);

  // The next tempered 32-bit output.
  std::uint32_t next();

 private:
  void twist();

  std::array<std::uint32_t, kStateWords> state_{};
  int index_ = kStateWords;
};

// Seeds the process-wide generator (the engine calls this at start-up).
void seedRandom(std::uint32_t seedValue);

// A draw in [0, 1): the next output times 2^-32. If nothing has seeded the
// generator yet, it seeds itself with the current time in seconds first.
double randomDraw();

}  // namespace wexlar
