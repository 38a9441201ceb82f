#pragma once
// How the pointer travels: screen points in the normalised absolute units of
// injected mouse input, the steps of an animated move at a speed, and the
// mouse-button names scripts use. No system calls here.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace wexlar {

// The default speed, and the one a speed outside 0..100 falls back to.
inline constexpr int32_t kDefaultMouseSpeed = 10;
// The smallest step of an animated move, in normalised units.
inline constexpr int32_t kMinimumMouseStep = 32;

struct NormalisedPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const NormalisedPoint&, const NormalisedPoint&) = default;
};

// A screen coordinate in 0..65535 units for a screen `extent` pixels wide
// (or high): value × 65535 ÷ (extent − 1) + 1, truncating.
int32_t normaliseCoordinate(int32_t value, int32_t extent) noexcept;

// The points an animated move from `from` to `to` passes through, the last
// being `to`. Speed 0 jumps (one point); a speed outside 0..100 counts as 10.
// Each step covers 1/speed of the remaining distance, never less than 32
// units, and never passes the target.
std::vector<NormalisedPoint> pointerSteps(NormalisedPoint from, NormalisedPoint to, int32_t speed);

enum class MouseButton { Left, Right, Middle };

// The button a script names ("" and LEFT, RIGHT, MIDDLE, MAIN/PRIMARY,
// MENU/SECONDARY, in any case); `swapped` says whether the user has swapped
// the primary and secondary buttons. None for an unknown name.
std::optional<MouseButton> mouseButtonByName(std::string_view name, bool swapped);
// True for the names whose button depends on the swap setting.
bool mouseButtonNameDependsOnSwap(std::string_view name);

}  // namespace wexlar
