// The pointer's travel and button names, apart from the system calls.
#include "win/pointer_motion.h"

#include "platform/ascii.h"

namespace wexlar {

int32_t normaliseCoordinate(int32_t value, int32_t extent) noexcept {
  const int64_t span = extent > 1 ? extent - 1 : 1;
  return static_cast<int32_t>(static_cast<int64_t>(value) * 65535 / span + 1);
}

namespace {

// One coordinate's step toward its target.
int32_t stepToward(int32_t current, int32_t target, int32_t speed) {
  const int64_t distance = static_cast<int64_t>(target) - current;
  const int64_t magnitude = distance < 0 ? -distance : distance;
  int64_t step = magnitude / speed;
  if (step < kMinimumMouseStep) step = kMinimumMouseStep;
  if (step >= magnitude) return target;
  return static_cast<int32_t>(distance < 0 ? current - step : current + step);
}

}  // namespace

std::vector<NormalisedPoint> pointerSteps(NormalisedPoint from, NormalisedPoint to, int32_t speed) {
  if (speed == 0) return {to};
  if (speed < 0 || speed > 100) speed = kDefaultMouseSpeed;
  std::vector<NormalisedPoint> steps;
  NormalisedPoint at = from;
  while (at != to) {
    at.x = stepToward(at.x, to.x, speed);
    at.y = stepToward(at.y, to.y, speed);
    steps.push_back(at);
  }
  return steps;
}

bool mouseButtonNameDependsOnSwap(std::string_view name) {
  return equalsNoCase(name, "MAIN") || equalsNoCase(name, "PRIMARY") ||
         equalsNoCase(name, "MENU") || equalsNoCase(name, "SECONDARY");
}

std::optional<MouseButton> mouseButtonByName(std::string_view name, bool swapped) {
  if (name.empty() || equalsNoCase(name, "LEFT")) return MouseButton::Left;
  if (equalsNoCase(name, "RIGHT")) return MouseButton::Right;
  if (equalsNoCase(name, "MIDDLE")) return MouseButton::Middle;
  if (equalsNoCase(name, "MAIN") || equalsNoCase(name, "PRIMARY"))
    return swapped ? MouseButton::Right : MouseButton::Left;
  if (equalsNoCase(name, "MENU") || equalsNoCase(name, "SECONDARY"))
    return swapped ? MouseButton::Left : MouseButton::Right;
  return std::nullopt;
}

}  // namespace wexlar
