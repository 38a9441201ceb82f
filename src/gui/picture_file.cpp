// Reads the whole file into movable global memory, wraps it in a stream and
// hands it to OleLoadPicture.
#include "gui/picture_file.h"

#include <string>

#include "platform/kernel_handles.h"

namespace wexlar {

PictureFile loadPictureFile(std::string_view path) {
  const std::string name(path);
  UniqueHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return {};
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  // An empty file is read (and is no picture): global memory is never empty.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes ? bytes : 1);
  if (!memory) return {};
  void* data = GlobalLock(memory);
  DWORD read = 0;
  const bool complete = data && ReadFile(file.get(), data, bytes, &read, nullptr) && read == bytes;
  if (data) GlobalUnlock(memory);
  ComPtr<IStream> stream;
  // The stream frees the memory when it goes.
  if (!complete || FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.receive())) || !stream) {
    GlobalFree(memory);
    return {};
  }
  PictureFile loaded{true, {}};
  OleLoadPicture(stream.get(), static_cast<LONG>(bytes), FALSE, IID_IPicture,
                 reinterpret_cast<void**>(loaded.picture.receive()));
  return loaded;
}

std::optional<HANDLE> pictureHandle(IPicture& picture) {
  OLE_HANDLE handle = 0;
  if (FAILED(picture.get_Handle(&handle))) return std::nullopt;
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(handle));
}

HBITMAP pictureBitmap(IPicture& picture) {
  SHORT type = PICTYPE_UNINITIALIZED;
  if (FAILED(picture.get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
  return static_cast<HBITMAP>(pictureHandle(picture).value_or(nullptr));
}

}  // namespace wexlar
