// The one generator behind Random.
#include "core/random_mt19937.h"

#include <ctime>

namespace wexlar {

namespace {

// A function-local static, so the generator is built on first use.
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
  // Reseeding restarts the sequence, so the same seed repeats the same draws.
  g.generator.seed(seedValue);
  g.seeded = true;
}

double randomDraw() {
  ProcessGenerator& g = processGenerator();
  // A seedRandom call made beforehand means the time is never used.
  if (!g.seeded) seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  return g.generator.next() * (1.0 / 4294967296.0);
}

}  // namespace wexlar
