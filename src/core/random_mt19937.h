#pragma once
// The process-wide random number generator behind Random: one MT19937 that
// the engine seeds once at start-up.
#include <cstdint>

#include "core/mt19937.h"

namespace wexlar {

// Seeds the process-wide generator (the engine calls this at start-up).
void seedRandom(std::uint32_t seedValue);

// A draw in [0, 1): the next output times 2^-32. If nothing has seeded the
// generator yet, it seeds itself with the current time in seconds first.
double randomDraw();

}  // namespace wexlar
