#pragma once
// The image a script window's control shows (a picture control's picture, an
// icon control's icon, a button's icon or bitmap), owned by the control: a new
// image frees the one before once the control has let go of it, and the last
// one goes with the control.
#include <windows.h>
#include <ocidl.h>

#include <optional>
#include <string>
#include <variant>

#include "platform/com_ptr.h"
#include "platform/gdi_handles.h"

namespace wexlar::gui {

// How a control of one class is given an image and asked which it shows.
struct ImageSlot {
  UINT set = 0;      // STM_SETIMAGE or BM_SETIMAGE
  UINT get = 0;      // STM_GETIMAGE or BM_GETIMAGE
  WPARAM type = 0;   // IMAGE_BITMAP or IMAGE_ICON
};
inline constexpr ImageSlot kStaticBitmap{STM_SETIMAGE, STM_GETIMAGE, IMAGE_BITMAP};
inline constexpr ImageSlot kStaticIcon{STM_SETIMAGE, STM_GETIMAGE, IMAGE_ICON};
inline constexpr ImageSlot kButtonBitmap{BM_SETIMAGE, BM_GETIMAGE, IMAGE_BITMAP};
inline constexpr ImageSlot kButtonIcon{BM_SETIMAGE, BM_GETIMAGE, IMAGE_ICON};

// A picture (which owns its bitmap or icon), an icon, a bitmap, or nothing.
using OwnedImage = std::variant<std::monostate, ComPtr<IPicture>, UniqueIcon, UniqueBitmap>;

class ControlImage {
 public:
  // Shows `image` in `control`. A control that refuses it (a picture control
  // given an icon) goes on showing the image it had, and `image` is freed.
  void show(HWND control, const ImageSlot& slot, OwnedImage image);
  // Takes the image out of `control` (before the control goes) and frees it.
  void clear(HWND control);

 private:
  OwnedImage image_;
  ImageSlot slot_;
  // What the control said it shows after the last show: the image itself, or
  // a copy the control made of it (static controls copy bitmaps with alpha,
  // and hand the copy back, theirs to free no more, at the next change).
  HANDLE shown_ = nullptr;
};

// The icon of an icon file (.ico), or none.
UniqueIcon loadIconFile(const std::string& file);
// Icon number `index` of `file` (an icon file, a program or a library), or
// none; nothing at all when `file` holds no icons, so that a control keeps
// the image it has, as it does when given that answer.
std::optional<UniqueIcon> extractIcon(HINSTANCE instance, const std::string& file, int32_t index);
// The bitmap of a .bmp file, or none.
UniqueBitmap loadBitmapFile(const std::string& file);

}  // namespace wexlar::gui
