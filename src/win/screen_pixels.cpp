// One BitBlt of the on-screen part of a rectangle into a 32-bit top-down DIB
// section, converted to the platform's colour order.
#include "win/screen_pixels.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/gdi_handles.h"

namespace wexlar {

ScreenPixels::ScreenPixels(const PixelRect& rect) {
  RECT screen{};
  GetWindowRect(GetDesktopWindow(), &screen);
  const int32_t left = std::max<int32_t>(rect.left, screen.left);
  const int32_t top = std::max<int32_t>(rect.top, screen.top);
  const int32_t right = std::min<int32_t>(rect.right, screen.right - 1);
  const int32_t bottom = std::min<int32_t>(rect.bottom, screen.bottom - 1);
  WindowDc screenDc(nullptr);
  if (!screenDc) return;
  ok_ = true;
  if (right < left || bottom < top) return;  // nothing of it on the screen

  const int32_t width = right - left + 1, height = bottom - top + 1;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  UniqueBitmap section(CreateDIBSection(screenDc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  UniqueMemoryDc memory(CreateCompatibleDC(screenDc.get()));
  if (!section || !memory || !bits) {
    ok_ = false;
    return;
  }
  HGDIOBJ previous = SelectObject(memory.get(), section.get());
  const bool copied = BitBlt(memory.get(), 0, 0, width, height, screenDc.get(), left, top, SRCCOPY) != FALSE;
  GdiFlush();
  SelectObject(memory.get(), previous);
  if (!copied) {
    ok_ = false;
    return;
  }
  storage_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto* source = static_cast<const uint32_t*>(bits);
  // The section's pixels are 0x00RRGGBB; scripts and the scan see 0x00BBGGRR.
  std::transform(source, source + storage_.size(), storage_.begin(),
                 [](uint32_t pixel) { return swapRedBlue(pixel); });
  area_ = PixelArea{left, top, width, height, storage_};
}

}  // namespace wexlar
