// Pixel search and checksum over pixels already in memory.
#include "win/pixel_scan.h"

#include <algorithm>

namespace wexlar {

namespace {

constexpr uint32_t kAdlerModulus = 65521;
// The most bytes whose sums cannot overflow 32 bits before the modulus is
// taken (the zlib bound).
constexpr int kAdlerBlock = 5552;

int32_t normalStep(int32_t step) { return step > 1 ? step : 1; }

// Calls visit(x, y) for each scanned point in order until it returns true.
template <class Visit>
bool forEachScanned(const PixelRect& rect, int32_t step, Visit&& visit) {
  for (int64_t x = rect.left; x <= rect.right; x += step) {
    for (int64_t y = rect.top; y <= rect.bottom; y += step) {
      if (visit(static_cast<int32_t>(x), static_cast<int32_t>(y))) return true;
    }
  }
  return false;
}

struct ChannelRange {
  uint32_t low, high;
  bool holds(uint32_t value) const { return value >= low && value <= high; }
};

ChannelRange rangeAround(uint32_t channel, int32_t shade) {
  const int32_t value = static_cast<int32_t>(channel);
  return {static_cast<uint32_t>(std::max(0, value - shade)), static_cast<uint32_t>(std::min(255, value + shade))};
}

}  // namespace

std::optional<PixelPoint> searchPixels(const PixelArea& area, const PixelRect& rect, uint32_t colour,
                                       int32_t shade, int32_t step) {
  shade = std::clamp(shade, 0, 255);
  const ChannelRange red = rangeAround(colour & 0xFF, shade);
  const ChannelRange green = rangeAround((colour >> 8) & 0xFF, shade);
  const ChannelRange blue = rangeAround((colour >> 16) & 0xFF, shade);
  std::optional<PixelPoint> found;
  forEachScanned(rect, normalStep(step), [&](int32_t x, int32_t y) {
    const uint32_t pixel = area.at(x, y);
    if (red.holds(pixel & 0xFF) && green.holds((pixel >> 8) & 0xFF) && blue.holds((pixel >> 16) & 0xFF)) {
      found = PixelPoint{x, y};
      return true;
    }
    return false;
  });
  return found;
}

uint32_t checksumPixels(const PixelArea& area, const PixelRect& rect, int32_t step) {
  uint32_t sum1 = 1, sum2 = 0;
  int pending = 0;  // bytes added since the last modulus
  auto add = [&](uint32_t byte) {
    sum1 += byte;
    sum2 += sum1;
    if (++pending == kAdlerBlock) {
      sum1 %= kAdlerModulus;
      sum2 %= kAdlerModulus;
      pending = 0;
    }
  };
  forEachScanned(rect, normalStep(step), [&](int32_t x, int32_t y) {
    const uint32_t pixel = area.at(x, y);
    add(pixel & 0xFF);
    add((pixel >> 8) & 0xFF);
    add((pixel >> 16) & 0xFF);
    return false;
  });
  sum1 %= kAdlerModulus;
  sum2 %= kAdlerModulus;
  return (sum2 << 16) | sum1;
}

}  // namespace wexlar
