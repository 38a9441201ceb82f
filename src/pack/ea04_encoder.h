#pragma once
// The packer's "EA04" encoder: an LZ77 search over the 32 KiB window the
// format allows (hash chains with a bounded search and one step of lazy
// matching), written as the decoder expects it.
#include <cstdint>
#include <span>
#include <vector>

namespace wexlar::pack {

struct Ea04Settings {
  int maxChain = 128;         // candidates examined per position
  uint32_t goodLength = 8;    // with a match this long in hand, a quarter of the chain
  uint32_t niceLength = 128;  // a match this long ends the search (it still runs to its end)
  uint32_t lazyLength = 32;   // below this, one position later is tried too
};

// Encodes `input`; fails (false) only when it exceeds 4 GiB - 1.
bool encodeEa04(std::span<const uint8_t> input, std::vector<uint8_t>& output,
                const Ea04Settings& settings = {});

}  // namespace wexlar::pack
