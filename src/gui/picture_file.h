#pragma once
// Loads a picture file (BMP, JPEG, GIF, ICO, …) through the system's picture
// loader.
#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <string_view>

#include "platform/com_ptr.h"

namespace wexlar {

// The picture, or an empty pointer when the file cannot be read or is no
// picture.
ComPtr<IPicture> loadPictureFile(std::string_view path);

// The picture's bitmap (owned by the picture), or nullptr when it is not a
// bitmap picture.
HBITMAP pictureBitmap(IPicture& picture);

}  // namespace wexlar
