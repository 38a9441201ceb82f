#pragma once
// Loads a picture file (BMP, JPEG, GIF, ICO, …) through the system's picture
// loader.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <optional>
#include <string_view>

#include "platform/com_ptr.h"

namespace wexlar {

struct PictureFile {
  bool readable = false;     // the file was opened and read whole
  ComPtr<IPicture> picture;  // empty when unreadable or no picture
};
PictureFile loadPictureFile(std::string_view path);

// The picture's bitmap or icon (owned by the picture); nothing when the
// picture will not tell.
std::optional<HANDLE> pictureHandle(IPicture& picture);

// The picture's bitmap (owned by the picture), or nullptr when it is not a
// bitmap picture.
HBITMAP pictureBitmap(IPicture& picture);

}  // namespace wexlar
