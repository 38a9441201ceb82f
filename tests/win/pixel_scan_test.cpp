// Pixel search order, shade and step, and the Adler-32 checksum, over
// pixels in memory.
#include <gtest/gtest.h>

#include <climits>

#include <random>
#include <vector>

#include "win/pixel_scan.h"

namespace wexlar {
namespace {

// Pixels of a width × height area at (left, top), all `fill`.
struct TestArea {
  std::vector<uint32_t> pixels;
  PixelArea area;
  TestArea(int32_t left, int32_t top, int32_t width, int32_t height, uint32_t fill)
      : pixels(static_cast<size_t>(width * height), fill) {
    area = PixelArea{left, top, width, height, pixels};
  }
  void set(int32_t x, int32_t y, uint32_t colour) {
    pixels[static_cast<size_t>((y - area.top) * area.width + (x - area.left))] = colour;
  }
};

uint32_t rgbBytes(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (b << 16); }

TEST(PixelChecksum, OnePureRedPixel) {
  TestArea red(5, 5, 1, 1, rgbBytes(255, 0, 0));
  EXPECT_EQ(checksumPixels(red.area, {5, 5, 5, 5}, 1), 0x03000100u);
}

TEST(PixelChecksum, EmptyRectangleGivesOne) {
  TestArea any(0, 0, 4, 4, 0x123456);
  EXPECT_EQ(checksumPixels(any.area, {3, 0, 2, 3}, 1), 1u);
  EXPECT_EQ(checksumPixels(any.area, {0, 3, 3, 2}, 1), 1u);
}

TEST(PixelChecksum, TakesRedGreenBlueColumnByColumn) {
  // One column of three pixels spelling "Wikipedia", whose Adler-32 is 0x11E60398.
  TestArea column(0, 0, 1, 3, 0);
  column.set(0, 0, rgbBytes('W', 'i', 'k'));
  column.set(0, 1, rgbBytes('i', 'p', 'e'));
  column.set(0, 2, rgbBytes('d', 'i', 'a'));
  EXPECT_EQ(checksumPixels(column.area, {0, 0, 0, 2}, 1), 0x11E60398u);
  // The same pixels in a row are read in the same order (x outer, y inner).
  TestArea row(0, 0, 3, 1, 0);
  row.set(0, 0, rgbBytes('W', 'i', 'k'));
  row.set(1, 0, rgbBytes('i', 'p', 'e'));
  row.set(2, 0, rgbBytes('d', 'i', 'a'));
  EXPECT_EQ(checksumPixels(row.area, {0, 0, 2, 0}, 1), 0x11E60398u);
}

// Adler-32 byte by byte in the scan order, taking the modulus at every byte.
uint32_t referenceChecksum(const PixelArea& area, const PixelRect& rect, int32_t step) {
  uint32_t a = 1, b = 0;
  for (int64_t x = rect.left; x <= rect.right; x += step) {
    for (int64_t y = rect.top; y <= rect.bottom; y += step) {
      const uint32_t pixel = area.at(static_cast<int32_t>(x), static_cast<int32_t>(y));
      for (uint32_t byte : {pixel & 0xFF, (pixel >> 8) & 0xFF, (pixel >> 16) & 0xFF}) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
      }
    }
  }
  return (b << 16) | a;
}

TEST(PixelChecksum, MatchesAByteByByteAdlerOverLargeAndWideAreas) {
  TestArea noise(10, 20, 300, 200, 0);
  std::mt19937 random(7);
  for (uint32_t& pixel : noise.pixels) pixel = random() & 0xFFFFFF;
  const struct {
    PixelRect rect;
    int32_t step;
  } cases[] = {
      {{10, 20, 309, 219}, 1}, {{10, 20, 309, 219}, 3}, {{0, 0, 400, 300}, 7},
      {{-5, 15, 100, 30}, 2},  {{0, 25, 80000, 27}, 1},  // wider than the row-by-row sums reach
      {{12, 0, 12, 90000}, 1},                            // one tall column
      {{-3001, -2999, 3000, 3000}, 2},                    // the area inside a far larger rectangle
      {{400, 500, 3000, 3000}, 1},                        // wholly off the area
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checksumPixels(noise.area, c.rect, c.step), referenceChecksum(noise.area, c.rect, c.step))
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom << " step " << c.step;
  }
}

// Adler-32 of N bytes all 255 (a rectangle wholly off the screen), worked
// out with N's residue modulo 2 × 65521: N (N + 1) is even, so halving it
// keeps the residue modulo 65521.
uint32_t allWhiteChecksum(const PixelRect& rect, int32_t step) {
  constexpr unsigned __int128 m = 65521;
  const unsigned __int128 columns = static_cast<unsigned __int128>(int64_t{rect.right} - rect.left) / step + 1;
  const unsigned __int128 rows = static_cast<unsigned __int128>(int64_t{rect.bottom} - rect.top) / step + 1;
  const unsigned __int128 n = columns * rows * 3;
  const unsigned __int128 twice = n % (2 * m) * ((n + 1) % (2 * m)) % (2 * m);
  const auto a = static_cast<uint32_t>((1 + 255 * (n % m)) % m);
  const auto b = static_cast<uint32_t>((n % m + 255 * (twice / 2)) % m);
  return (b << 16) | a;
}

TEST(PixelChecksum, RectanglesAtTheLimitsOfTheCoordinatesGiveTheirSumAtOnce) {
  TestArea none(0, 0, 0, 0, 0);
  const struct {
    PixelRect rect;
    int32_t step;
  } cases[] = {
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1}, {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 7},
      {{INT32_MIN, 0, INT32_MAX, 0}, 1},                 {{0, INT32_MIN, 0, INT32_MAX}, 1},
      {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, 1}, {{-5, -5, INT32_MAX, 5}, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checksumPixels(none.area, c.rect, c.step), allWhiteChecksum(c.rect, c.step))
        << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom << " step " << c.step;
  }
  // The formula agrees with the byte-by-byte sum where that can be had.
  EXPECT_EQ(allWhiteChecksum({-40, -30, 900, 700}, 3), referenceChecksum(none.area, {-40, -30, 900, 700}, 3));
}

TEST(PixelChecksum, PointsOutsideTheReadAreaCountAsInvalidWhite) {
  TestArea black(0, 0, 1, 1, 0);
  // (1, 0) lies outside: it reads as all bits set, bytes 255 255 255.
  TestArea reference(0, 0, 2, 1, 0);
  reference.set(1, 0, 0xFFFFFF);
  EXPECT_EQ(checksumPixels(black.area, {0, 0, 1, 0}, 1), checksumPixels(reference.area, {0, 0, 1, 0}, 1));
}

TEST(PixelSearch, ReturnsTheTopmostMatchOfTheLeftmostColumn) {
  TestArea area(100, 100, 10, 10, 0);
  area.set(108, 101, 0x0000FF);  // earlier in reading order, later column
  area.set(104, 107, 0x0000FF);
  area.set(104, 105, 0x0000FF);
  const auto found = searchPixels(area.area, {100, 100, 109, 109}, 0x0000FF, 0, 1);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, (PixelPoint{104, 105}));
}

TEST(PixelSearch, ShadeWidensEachChannel) {
  TestArea area(0, 0, 3, 1, 0);
  area.set(2, 0, rgbBytes(100, 150, 200));
  const struct {
    uint32_t colour;
    int32_t shade;
    std::optional<PixelPoint> expected;
  } cases[] = {
      {rgbBytes(100, 150, 200), 0, PixelPoint{2, 0}},
      {rgbBytes(110, 140, 205), 10, PixelPoint{2, 0}},
      {rgbBytes(111, 150, 200), 10, std::nullopt},
      {rgbBytes(250, 250, 250), 300, PixelPoint{0, 0}},  // above 255: every colour
      {rgbBytes(100, 150, 200), -4, PixelPoint{2, 0}},   // below 0: exact
      {rgbBytes(0, 5, 0), 4, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(searchPixels(area.area, {0, 0, 2, 0}, c.colour, c.shade, 1), c.expected) << c.colour << "/" << c.shade;
  }
}

TEST(PixelSearch, ARectangleFarBeyondTheScreenCostsNoMoreThanTheScreen) {
  // Off-screen points read as white: a search for any other colour looks at
  // the read area only, in the same order and on the same step lattice.
  TestArea area(0, 0, 5, 5, 0);
  area.set(1, 3, 0xFF);
  area.set(3, 2, 0xFF);
  const PixelRect huge{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(searchPixels(area.area, huge, 0xFF, 0, 1), (PixelPoint{1, 3}));
  EXPECT_EQ(searchPixels(area.area, huge, 0x00FF00, 0, 1), std::nullopt);
  // From x = -7 by 4 the lattice meets the area at x 1 only, from y = -9 by 4 at y 3.
  EXPECT_EQ(searchPixels(area.area, {-7, -9, INT32_MAX, INT32_MAX}, 0xFF, 0, 4), (PixelPoint{1, 3}));
  EXPECT_EQ(searchPixels(area.area, {-6, -9, INT32_MAX, INT32_MAX}, 0xFF, 0, 4), std::nullopt);
  // White still matches the first off-screen point in scan order.
  EXPECT_EQ(searchPixels(area.area, huge, 0xFFFFFF, 0, 1), (PixelPoint{INT32_MIN, INT32_MIN}));
}

TEST(PixelSearch, StepSkipsColumnsAndRowsFromTheEdges) {
  TestArea area(0, 0, 5, 5, 0);
  area.set(1, 0, 0xFF);
  area.set(2, 1, 0xFF);
  area.set(2, 4, 0xFF);
  // Step 2 looks at x 0, 2, 4 and y 0, 2, 4 only.
  EXPECT_EQ(searchPixels(area.area, {0, 0, 4, 4}, 0xFF, 0, 2), (PixelPoint{2, 4}));
  EXPECT_EQ(searchPixels(area.area, {0, 0, 4, 4}, 0xFF, 0, 1), (PixelPoint{1, 0}));
  EXPECT_EQ(searchPixels(area.area, {0, 0, 4, 4}, 0xFF, 0, 0), (PixelPoint{1, 0}));
}

TEST(PixelColours, SwapRedAndBlueClearsTheTopByte) {
  EXPECT_EQ(swapRedBlue(0x00112233u), 0x00332211u);
  EXPECT_EQ(swapRedBlue(0xFFFFFFFFu), 0x00FFFFFFu);
}

}  // namespace
}  // namespace wexlar
