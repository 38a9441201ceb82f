// The generic owner: it frees exactly once, on destruction, reset and
// move-assignment, never after release, and never frees "none".
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/unique_resource.h"

namespace wexlar {
namespace {

// Handles are small integers; -1 is none; every free is recorded.
std::vector<int> freed;

struct CountingTraits {
  using Handle = int;
  static Handle none() noexcept { return -1; }
  static bool valid(Handle h) noexcept { return h != -1; }
  static void free(Handle h) noexcept { freed.push_back(h); }
};
using Owner = UniqueResource<CountingTraits>;

class UniqueResourceTest : public ::testing::Test {
 protected:
  void SetUp() override { freed.clear(); }
};

TEST_F(UniqueResourceTest, FreesOnceOnDestruction) {
  { Owner owner(7); EXPECT_TRUE(owner); EXPECT_EQ(owner.get(), 7); }
  { Owner none; EXPECT_FALSE(none); }
  EXPECT_EQ(freed, std::vector<int>{7});
}

TEST_F(UniqueResourceTest, ResetFreesTheOldResourceOnly) {
  {
    Owner owner(1);
    owner.reset(2);
    EXPECT_EQ(freed, std::vector<int>{1});
    owner.reset();
    EXPECT_FALSE(owner);
    EXPECT_EQ(freed, (std::vector<int>{1, 2}));
    owner.reset();  // nothing held: nothing freed
  }
  EXPECT_EQ(freed, (std::vector<int>{1, 2}));
}

TEST_F(UniqueResourceTest, MoveHandsOverWithoutFreeing) {
  {
    Owner a(1);
    Owner b(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): a moved-from owner holds none
    EXPECT_EQ(b.get(), 1);
    EXPECT_TRUE(freed.empty());

    Owner c(2);
    c = std::move(b);  // c's own resource goes, b's moves in
    EXPECT_EQ(freed, std::vector<int>{2});
    EXPECT_EQ(c.get(), 1);
    c = std::move(c);  // self-move keeps it
    EXPECT_EQ(c.get(), 1);
  }
  EXPECT_EQ(freed, (std::vector<int>{2, 1}));
}

TEST_F(UniqueResourceTest, ReleaseAndReceive) {
  int given = 0;
  {
    Owner owner(5);
    given = owner.release();
    EXPECT_FALSE(owner);
    Owner filled(6);
    *filled.receive() = 9;  // frees 6 first, then holds what was written
    EXPECT_EQ(filled.get(), 9);
  }
  EXPECT_EQ(given, 5);
  EXPECT_EQ(freed, (std::vector<int>{6, 9}));
}

}  // namespace
}  // namespace wexlar
