// Reads the whole file into movable global memory, wraps it in a stream and
// hands it to OleLoadPicture.
#include "gui/picture_file.h"

#include <cstring>
#include <string>

#include "platform/kernel_handles.h"

namespace wexlar {

ComPtr<IPicture> loadPictureFile(std::string_view path) {
  const std::string name(path);
  UniqueHandle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0 || size.QuadPart > 0x7FFFFFFF) return {};
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return {};
  void* data = GlobalLock(memory);
  DWORD read = 0;
  const bool complete = data && ReadFile(file.get(), data, bytes, &read, nullptr) && read == bytes;
  if (data) GlobalUnlock(memory);
  IStream* rawStream = nullptr;
  // The stream frees the memory when it goes.
  if (!complete || FAILED(CreateStreamOnHGlobal(memory, TRUE, &rawStream)) || !rawStream) {
    GlobalFree(memory);
    return {};
  }
  ComPtr<IStream> stream(rawStream);
  IPicture* picture = nullptr;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(&picture))))
    return {};
  return ComPtr<IPicture>(picture);
}

HBITMAP pictureBitmap(IPicture& picture) {
  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_HANDLE handle = 0;
  if (FAILED(picture.get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture.get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(handle));
}

}  // namespace wexlar
