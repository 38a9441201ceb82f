#include <gtest/gtest.h>
#include <cstring>
#include "core/version.h"

TEST(Version, TextMatchesNumbers) {
  EXPECT_STREQ(wexlar::versionText(), "3.0.0.0");
}
