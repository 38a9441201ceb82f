#include "gui/gui_object_counts.h"

#include <windows.h>

#include "platform/gdi_handles.h"

namespace wexlar {
namespace {

// Wine takes a handle whose high word is zero as the table entry its low word
// names, whatever its generation: so every entry can be asked about. GDI
// handles are entry numbers; USER handles step by two from 0x20.
long wineGdiObjects() {
  long count = 0;
  for (uintptr_t entry = 0; entry <= 0xFFFF; ++entry)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(entry)) != 0) ++count;
  return count;
}

long wineUserObjects() {
  long count = 0;
  for (uintptr_t entry = 0x20; entry <= 0xFFFF; entry += 2) {
    if (IsMenu(reinterpret_cast<HMENU>(entry))) {
      ++count;
      continue;
    }
    ICONINFO info{};
    if (!GetIconInfo(reinterpret_cast<HICON>(entry), &info)) continue;
    // The bitmaps are copies made for the caller.
    UniqueBitmap colour(info.hbmColor), mask(info.hbmMask);
    ++count;
  }
  return count;
}

}  // namespace

GuiObjectCounts guiObjectCounts() {
  SetLastError(ERROR_SUCCESS);
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (gdi == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED)
    return {wineGdiObjects(), wineUserObjects()};
  return {static_cast<long>(gdi),
          static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))};
}

}  // namespace wexlar
