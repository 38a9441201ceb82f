// A sealed secret gives back exactly what was put in, for lengths around the
// encryption block size, and nothing once cleared or replaced by an empty one.
#include <gtest/gtest.h>

#include <string>

#include "platform/protected_secret.h"

namespace wexlar {
namespace {

TEST(ProtectedSecret, RevealsWhatWasSealed) {
  for (const std::size_t length : {1u, 15u, 16u, 17u, 100u}) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
    ProtectedSecret secret;
    secret.assign(text);
    EXPECT_FALSE(secret.empty());
    const ClearSecret clear = secret.reveal();
    EXPECT_EQ(std::string(clear.c_str(), clear.size()), text) << length;
    EXPECT_EQ(clear.c_str()[clear.size()], '\0');
  }
}

TEST(ProtectedSecret, ReplacingAndClearing) {
  ProtectedSecret secret;
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(std::string(secret.reveal().c_str()), "");
  secret.assign("first password");
  secret.assign("second");
  EXPECT_EQ(std::string(secret.reveal().c_str()), "second");
  secret.assign("");
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(secret.reveal().size(), 0u);
  secret.assign("again");
  secret.clear();
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(std::string(secret.reveal().c_str()), "");
}

}  // namespace
}  // namespace wexlar
