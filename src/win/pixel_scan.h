#pragma once
// Searching and checksumming a rectangle of screen pixels once they have been
// read into memory: the scan order (columns left to right, each top to
// bottom, by a step, bounds inclusive), the shade tolerance and the Adler-32
// checksum. No system calls here.
#include <cstdint>
#include <optional>
#include <span>

namespace wexlar {

// The colour every point off the screen reads as (all 32 bits set).
inline constexpr uint32_t kInvalidPixel = 0xFFFFFFFFu;

// Screen pixels read into memory: `width` × `height` points whose top-left
// is (left, top), row by row, each 0x00BBGGRR (red in the low byte). A point
// outside them reads as kInvalidPixel.
struct PixelArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::span<const uint32_t> pixels;

  uint32_t at(int32_t x, int32_t y) const noexcept {
    const int64_t column = static_cast<int64_t>(x) - left;
    const int64_t row = static_cast<int64_t>(y) - top;
    if (column < 0 || row < 0 || column >= width || row >= height) return kInvalidPixel;
    return pixels[static_cast<size_t>(row * width + column)];
  }
};

// A screen rectangle with inclusive bounds.
struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// The first point of `rect` (column by column) whose red, green and blue each
// lie within `shade` of `colour` (0x00BBGGRR); shade is clamped to 0..255 and
// a step below 2 is 1.
std::optional<PixelPoint> searchPixels(const PixelArea& area, const PixelRect& rect, uint32_t colour,
                                       int32_t shade, int32_t step);

// Adler-32 over red, green, blue of each point of `rect`, column by column;
// an empty rectangle gives 1. A step below 2 is 1.
uint32_t checksumPixels(const PixelArea& area, const PixelRect& rect, int32_t step);

// Exchanges the red and blue bytes and clears the top byte: 0xRRGGBB to the
// platform's 0xBBGGRR and back.
constexpr uint32_t swapRedBlue(uint32_t colour) noexcept {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

}  // namespace wexlar
