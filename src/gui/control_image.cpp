/*
 * Keeps one owned image per control and reads back what the control really shows. show sends the
 * new handle with the slot's set message, then asks with the slot's get message. If the answer
 * equals the last one, the new image is dropped when the argument goes out of scope. Otherwise the
 * image, slot and answer are stored, and the old image is freed by the assignment. A handed-back
 * bitmap that was the last shown handle but not the held image's own handle is a copy, and it is
 * destroyed when show returns. clear reuses show with an empty image.
 */
#include "gui/control_image.h"

#include <shellapi.h>

#include "gui/picture_file.h"

namespace wexlar::gui {

namespace {

// The raw handle inside an owned image. Nothing, or a picture that has no handle, gives null. The
// variant keeps ownership in every case.
HANDLE handleOf(const OwnedImage& image) {
  struct Handle {
    HANDLE operator()(std::monostate) const { return nullptr; }
    HANDLE operator()(const ComPtr<IPicture>& picture) const {
      return picture ? pictureHandle(*picture.get()).value_or(nullptr) : nullptr;
    }
    HANDLE operator()(const UniqueIcon& icon) const { return icon.get(); }
    HANDLE operator()(const UniqueBitmap& bitmap) const { return bitmap.get(); }
  };
  return std::visit(Handle{}, image);
}

// The set message answers with the image the control showed before, which is cast back to a handle
// here.
HANDLE sendImage(HWND control, const ImageSlot& slot, HANDLE image) {
  return reinterpret_cast<HANDLE>(
      SendMessageA(control, slot.set, slot.type, reinterpret_cast<LPARAM>(image)));
}

}  // namespace

void ControlImage::show(HWND control, const ImageSlot& slot, OwnedImage image) {
  const HANDLE previous = sendImage(control, slot, handleOf(image));
  const auto now = reinterpret_cast<HANDLE>(SendMessageA(control, slot.get, slot.type, 0));
  if (now == shown_) return;  // refused: the old image stays, the new one goes
  // A bitmap handed back that is not ours is the control's copy of ours.
  UniqueBitmap copy;
  if (previous && previous == shown_ && previous != handleOf(image_) &&
      GetObjectType(previous) == OBJ_BITMAP)
    copy.reset(static_cast<HBITMAP>(previous));
  // The image held before is freed by this assignment. This is only safe once the set message has
  // returned, because the control has let go of it by then.
  image_ = std::move(image);
  slot_ = slot;
  shown_ = now;
}

void ControlImage::clear(HWND control) {
  // With nothing held and nothing shown, no set message is sent at all.
  if (std::holds_alternative<std::monostate>(image_) && !shown_) return;
  // This sends a null handle. When the control then reports null and shown_ was not null, the
  // empty image is stored through show.
  show(control, slot_, std::monostate{});
  // Reset again, because show keeps the old image whenever the control's answer equals shown_, for
  // example when both are null.
  image_ = std::monostate{};
}

UniqueIcon loadIconFile(const std::string& file) {
  return UniqueIcon(static_cast<HICON>(
      LoadImageA(nullptr, file.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}

std::optional<UniqueIcon> extractIcon(HINSTANCE instance, const std::string& file, int32_t index) {
  // The index is cast to UINT, so a negative index arrives as a large number.
  HICON icon = ExtractIconA(instance, file.c_str(), static_cast<UINT>(index));
  if (icon == reinterpret_cast<HICON>(1)) return std::nullopt;  // no icons in that file
  return UniqueIcon(icon);
}

UniqueBitmap loadBitmapFile(const std::string& file) {
  return UniqueBitmap(static_cast<HBITMAP>(
      LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}

}  // namespace wexlar::gui
