// How Ping's failures map echo statuses to @error.
#include <gtest/gtest.h>

#include "builtins/ping_status.h"

namespace wexlar {
namespace {

TEST(PingStatus, MapsEchoStatusesToErrors) {
  struct Row {
    uint32_t status;
    int32_t error;
  };
  constexpr Row kRows[] = {
      {11002, 2}, {11003, 2}, {11004, 2}, {11005, 2},  // unreachable network, host, protocol, port
      {11010, 1},                                      // timed out
      {11018, 3},                                      // bad destination
      {11001, 4}, {11006, 4}, {11009, 4}, {11011, 4}, {11017, 4}, {11019, 4}, {0, 4}, {87, 4},
  };
  for (const Row& row : kRows) EXPECT_EQ(pingErrorForStatus(row.status), row.error) << row.status;
}

}  // namespace
}  // namespace wexlar
