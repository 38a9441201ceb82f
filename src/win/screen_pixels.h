#pragma once
// Reads a rectangle of the screen into memory in one transfer, so searching
// and checksumming it costs no call per pixel.
#include <cstdint>
#include <vector>

#include "win/pixel_scan.h"

namespace wexlar {

class ScreenPixels {
 public:
  // Reads the part of `rect` that lies on the screen; the rest reads as the
  // invalid colour, as a single-pixel read off the screen does.
  explicit ScreenPixels(const PixelRect& rect);
  // The area views the object's own storage.
  ScreenPixels(const ScreenPixels&) = delete;
  ScreenPixels& operator=(const ScreenPixels&) = delete;

  const PixelArea& area() const noexcept { return area_; }
  // False when the screen could not be read.
  bool ok() const noexcept { return ok_; }

 private:
  std::vector<uint32_t> storage_;
  PixelArea area_;
  bool ok_ = false;
};

}  // namespace wexlar
