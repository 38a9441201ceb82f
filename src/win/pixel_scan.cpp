// Pixel search and checksum over pixels already in memory.
#include "win/pixel_scan.h"

#include <algorithm>
#include <vector>

namespace wexlar {

namespace {

constexpr uint32_t kAdlerModulus = 65521;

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

// The scanned points of `rect` (from its corner by `step`) that lie in
// `area`, as a rectangle of the same scan; nothing when none does.
std::optional<PixelRect> scannedWithin(const PixelRect& rect, int32_t step, const PixelArea& area) {
  auto firstFrom = [&](int64_t start, int64_t low) {
    // The first start + k * step at or after `low`.
    if (low <= start) return start;
    return start + (low - start + step - 1) / step * step;
  };
  const int64_t areaRight = static_cast<int64_t>(area.left) + area.width - 1;
  const int64_t areaBottom = static_cast<int64_t>(area.top) + area.height - 1;
  const int64_t left = firstFrom(rect.left, area.left);
  const int64_t top = firstFrom(rect.top, area.top);
  const int64_t right = std::min<int64_t>(rect.right, areaRight);
  const int64_t bottom = std::min<int64_t>(rect.bottom, areaBottom);
  if (area.width <= 0 || area.height <= 0 || left > right || top > bottom) return std::nullopt;
  return PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                   static_cast<int32_t>(bottom)};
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
  auto matches = [&](uint32_t pixel) {
    return red.holds(pixel & 0xFF) && green.holds((pixel >> 8) & 0xFF) && blue.holds((pixel >> 16) & 0xFF);
  };
  step = normalStep(step);
  PixelRect scanned = rect;
  if (!matches(kInvalidPixel)) {
    // Only the points read into memory can match: the scan keeps its order
    // over the part of the rectangle they cover, so a rectangle reaching far
    // off the screen costs no more than the screen.
    const std::optional<PixelRect> within = scannedWithin(rect, step, area);
    if (!within) return std::nullopt;
    scanned = *within;
  }
  std::optional<PixelPoint> found;
  forEachScanned(scanned, step, [&](int32_t x, int32_t y) {
    if (!matches(area.at(x, y))) return false;
    found = PixelPoint{x, y};
    return true;
  });
  return found;
}

// Adler-32 over the scan in closed form. Every point off the read area reads
// as white, bytes 255 255 255, so each byte b(i) of the N in scan order is
// 255 + d(i), with d(i) zero off the area. Modulo 65521,
//   s1 = 1 + sum b(i)               = 1 + 255 N + sum d(i)
//   s2 = N + sum (N - i + 1) b(i)   = N + 255 N (N + 1) / 2 + sum (N - i + 1) d(i)
// and the sums over d walk the area's scanned points only, row by row (in
// memory order): a rectangle reaching far off the screen costs no more than
// the screen. With each column c (0-based) holding L = 3 × rows bytes, the
// point in row r has its bytes at i = cL + 3r + 1 + k (k = 0, 1, 2), so it
// adds (N - cL) D - (3r D + d1 + 2 d2), D = d0 + d1 + d2; per column the
// sums of D and of 3r D + d1 + 2 d2 gather as the rows go.
uint32_t checksumPixels(const PixelArea& area, const PixelRect& rect, int32_t step) {
  step = normalStep(step);
  if (rect.right < rect.left || rect.bottom < rect.top) return 1;
  constexpr int64_t m = kAdlerModulus;
  constexpr int64_t half = (m + 1) / 2;  // the inverse of 2 modulo m
  const auto mod = [](int64_t value) { return (value % m + m) % m; };
  const int64_t columns = (static_cast<int64_t>(rect.right) - rect.left) / step + 1;
  const int64_t rows = (static_cast<int64_t>(rect.bottom) - rect.top) / step + 1;
  const int64_t n = columns % m * (rows % m) % m * 3 % m;  // N modulo m
  int64_t sum1 = (1 + 255 * n) % m;
  int64_t sum2 = (n + 255 * n % m * ((n + 1) % m) % m * half) % m;

  if (const std::optional<PixelRect> within = scannedWithin(rect, step, area)) {
    const int64_t columnBytes = rows % m * 3 % m;  // L modulo m
    const int64_t firstColumn = (static_cast<int64_t>(within->left) - rect.left) / step;
    const int64_t firstRow = (static_cast<int64_t>(within->top) - rect.top) / step;
    const auto count = static_cast<size_t>((static_cast<int64_t>(within->right) - within->left) / step + 1);
    std::vector<int64_t> byteSums(count, 0), weightedSums(count, 0);
    int64_t rowOffset = firstRow % m * 3 % m;  // 3r modulo m
    for (int64_t y = within->top; y <= within->bottom; y += step) {
      for (size_t c = 0; c < count; ++c) {
        const uint32_t pixel = area.at(static_cast<int32_t>(within->left + static_cast<int64_t>(c) * step),
                                       static_cast<int32_t>(y));
        const int64_t red = static_cast<int64_t>(pixel & 0xFF) - 255;
        const int64_t green = static_cast<int64_t>((pixel >> 8) & 0xFF) - 255;
        const int64_t blue = static_cast<int64_t>((pixel >> 16) & 0xFF) - 255;
        const int64_t bytes = red + green + blue;
        byteSums[c] += bytes;
        weightedSums[c] += rowOffset * bytes + green + 2 * blue;
      }
      rowOffset = (rowOffset + 3) % m;
    }
    for (size_t c = 0; c < count; ++c) {
      const int64_t column = (firstColumn + static_cast<int64_t>(c)) % m;
      const int64_t remaining = mod(n - column * columnBytes);  // (N - cL) modulo m
      const int64_t bytes = mod(byteSums[c]);
      sum1 = (sum1 + bytes) % m;
      sum2 = mod(sum2 + remaining * bytes - mod(weightedSums[c]));
    }
  }
  return static_cast<uint32_t>((sum2 << 16) | sum1);
}

}  // namespace wexlar
