#pragma once
// The @error of a Ping that got no reply, from the echo's status: 1 the
// request timed out, 2 the destination is unreachable, 3 a bad destination,
// 4 anything else.
#include <cstdint>

namespace wexlar {

constexpr int32_t pingErrorForStatus(uint32_t status) {
  if (status >= 11002 && status <= 11005) return 2;  // network, host, protocol or port unreachable
  if (status == 11010) return 1;                     // request timed out
  if (status == 11018) return 3;                     // bad destination
  return 4;
}

}  // namespace wexlar
