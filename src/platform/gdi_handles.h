#pragma once
// Owners of GDI objects, icons, menus, image lists and device contexts.
#include <windows.h>
#include <commctrl.h>

#include <utility>

#include "platform/unique_resource.h"

namespace wexlar {

// A GDI object made by the program (font, brush, pen, bitmap, region):
// DeleteObject. Stock objects are never owned.
template <class H>
struct GdiObjectTraits {
  using Handle = H;
  static Handle none() noexcept { return nullptr; }
  static bool valid(Handle handle) noexcept { return handle != nullptr; }
  static void free(Handle handle) noexcept { DeleteObject(handle); }
};
using UniqueFont = UniqueResource<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = UniqueResource<GdiObjectTraits<HRGN>>;

// An icon or cursor of the program's own: made with CreateIcon… or loaded with
// LoadImage without LR_SHARED. Shared icons (LoadIcon, LR_SHARED) belong to
// the system and are never owned.
using UniqueIcon = UniqueResource<NullMeansNone<HICON, &DestroyIcon>>;

// A menu that no window holds (a window destroys its own menu bar):
// DestroyMenu, which takes its submenus along.
using UniqueMenu = UniqueResource<NullMeansNone<HMENU, &DestroyMenu>>;

// An image list of the common controls: ImageList_Destroy.
using UniqueImageList = UniqueResource<NullMeansNone<HIMAGELIST, &ImageList_Destroy>>;

// A memory device context from CreateCompatibleDC / CreateDC: DeleteDC.
using UniqueMemoryDc = UniqueResource<NullMeansNone<HDC, &DeleteDC>>;

// A window's device context from GetDC, given back to that window with
// ReleaseDC. A null window is the screen.
class WindowDc {
 public:
  WindowDc() noexcept = default;
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() { reset(); }

  WindowDc(WindowDc&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = std::exchange(other.window_, nullptr);
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const noexcept { return dc_; }
  HWND window() const noexcept { return window_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

  void reset() noexcept {
    if (dc_) ReleaseDC(window_, dc_);
    dc_ = nullptr;
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

}  // namespace wexlar
