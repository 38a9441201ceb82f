// Pixel search and checksum over pixels already in memory.
#include "win/pixel_scan.h"

#include <algorithm>
#include <vector>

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

namespace {

// The checksum in the scan order itself: column by column.
uint32_t checksumColumnByColumn(const PixelArea& area, const PixelRect& rect, int32_t step) {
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
  forEachScanned(rect, step, [&](int32_t x, int32_t y) {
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

// The most columns the row-by-row form keeps sums for.
constexpr int64_t kMaxSummedColumns = 1 << 16;

// The same checksum read row by row, which walks memory in order. Over the
// byte sequence b(1..N) in scan order, Adler-32 is s1 = 1 + sum b(i) and
// s2 = N + sum (N - i + 1) b(i), modulo 65521. With each column c (0-based)
// holding L bytes, its byte j (0-based) sits at i = cL + j + 1, so
// s2 = N + sum over c of ((N - cL) S(c) - J(c)), where S(c) is the column's
// byte sum and J(c) the sum of j b(j) over it; both gather row by row.
uint32_t checksumRowByRow(const PixelArea& area, const PixelRect& rect, int32_t step, int64_t columns,
                          int64_t rows) {
  std::vector<uint64_t> byteSums(static_cast<size_t>(columns), 0), weightedSums(static_cast<size_t>(columns), 0);
  uint64_t firstOffset = 0;  // 3 × the row's index, modulo 65521
  for (int64_t row = 0; row < rows; ++row) {
    const int32_t y = static_cast<int32_t>(rect.top + row * step);
    for (int64_t column = 0; column < columns; ++column) {
      const uint32_t pixel = area.at(static_cast<int32_t>(rect.left + column * step), y);
      const uint64_t red = pixel & 0xFF, green = (pixel >> 8) & 0xFF, blue = (pixel >> 16) & 0xFF;
      const uint64_t bytes = red + green + blue;
      byteSums[static_cast<size_t>(column)] += bytes;
      weightedSums[static_cast<size_t>(column)] += firstOffset * bytes + green + 2 * blue;
    }
    firstOffset = (firstOffset + 3) % kAdlerModulus;
  }
  const uint64_t modulus = kAdlerModulus;
  const uint64_t columnBytes = static_cast<uint64_t>(rows) * 3;
  const uint64_t total = static_cast<uint64_t>(columns) * columnBytes;
  uint64_t sum1 = 1, sum2 = total % modulus;
  for (int64_t column = 0; column < columns; ++column) {
    const uint64_t byteSum = byteSums[static_cast<size_t>(column)] % modulus;
    const uint64_t remaining = (total - static_cast<uint64_t>(column) * columnBytes) % modulus;
    sum1 = (sum1 + byteSum) % modulus;
    sum2 = (sum2 + remaining * byteSum + modulus - weightedSums[static_cast<size_t>(column)] % modulus) % modulus;
  }
  return static_cast<uint32_t>((sum2 << 16) | sum1);
}

}  // namespace

uint32_t checksumPixels(const PixelArea& area, const PixelRect& rect, int32_t step) {
  step = normalStep(step);
  if (rect.right < rect.left || rect.bottom < rect.top) return 1;
  const int64_t columns = (static_cast<int64_t>(rect.right) - rect.left) / step + 1;
  const int64_t rows = (static_cast<int64_t>(rect.bottom) - rect.top) / step + 1;
  if (columns > kMaxSummedColumns) return checksumColumnByColumn(area, rect, step);
  return checksumRowByRow(area, rect, step, columns, rows);
}

}  // namespace wexlar
