// The pointer's travel in normalised units and the mouse-button names.
#include <gtest/gtest.h>

#include "win/pointer_motion.h"

namespace wexlar {
namespace {

TEST(PointerMotion, NormalisesScreenPointsWithTruncation) {
  const struct {
    int32_t value, extent, expected;
  } cases[] = {{0, 1280, 1}, {1279, 1280, 65536}, {640, 1280, 32794}, {512, 1024, 32800}, {1, 2, 65536}};
  for (const auto& c : cases) EXPECT_EQ(normaliseCoordinate(c.value, c.extent), c.expected) << c.value;
}

TEST(PointerMotion, SpeedZeroAndOneJumpInOneStep) {
  const NormalisedPoint from{100, 200}, to{60000, 30000};
  for (int32_t speed : {0, 1}) {
    const auto steps = pointerSteps(from, to, speed);
    ASSERT_EQ(steps.size(), 1u) << speed;
    EXPECT_EQ(steps[0], to);
  }
}

TEST(PointerMotion, OutOfRangeSpeedsMoveAtTen) {
  const NormalisedPoint from{0, 0}, to{50000, 1000};
  const auto atTen = pointerSteps(from, to, 10);
  EXPECT_GT(atTen.size(), 5u);
  EXPECT_EQ(pointerSteps(from, to, 101), atTen);
  EXPECT_EQ(pointerSteps(from, to, -5), atTen);
}

TEST(PointerMotion, StepsCoverAFractionButNeverLessThanTheMinimumNorPastTheTarget) {
  const auto steps = pointerSteps({1000, 5000}, {21000, 5040}, 4);
  ASSERT_FALSE(steps.empty());
  // 20000 / 4 = 5000 on x; y's 40 / 4 = 10 becomes the minimum 32.
  EXPECT_EQ(steps[0], (NormalisedPoint{6000, 5032}));
  EXPECT_EQ(steps[1], (NormalisedPoint{9750, 5040}));  // 15000 / 4 = 3750; y lands on its target
  EXPECT_EQ(steps.back(), (NormalisedPoint{21000, 5040}));
  // Moving backwards ends exactly on the target too.
  const auto back = pointerSteps({40, 40}, {0, 0}, 100);
  EXPECT_EQ(back, (std::vector<NormalisedPoint>{{8, 8}, {0, 0}}));
  EXPECT_TRUE(pointerSteps({7, 7}, {7, 7}, 10).empty());
}

TEST(MouseButtonNames, ResolveWithAndWithoutSwappedButtons) {
  const struct {
    const char* name;
    std::optional<MouseButton> plain, swapped;
    bool dependsOnSwap;
  } cases[] = {
      {"", MouseButton::Left, MouseButton::Left, false},
      {"left", MouseButton::Left, MouseButton::Left, false},
      {"RiGhT", MouseButton::Right, MouseButton::Right, false},
      {"middle", MouseButton::Middle, MouseButton::Middle, false},
      {"primary", MouseButton::Left, MouseButton::Right, true},
      {"MAIN", MouseButton::Left, MouseButton::Right, true},
      {"Secondary", MouseButton::Right, MouseButton::Left, true},
      {"menu", MouseButton::Right, MouseButton::Left, true},
      {"leftish", std::nullopt, std::nullopt, false},
      {"X1", std::nullopt, std::nullopt, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mouseButtonByName(c.name, false), c.plain) << c.name;
    EXPECT_EQ(mouseButtonByName(c.name, true), c.swapped) << c.name;
    EXPECT_EQ(mouseButtonNameDependsOnSwap(c.name), c.dependsOnSwap) << c.name;
  }
}

}  // namespace
}  // namespace wexlar
