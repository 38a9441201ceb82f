#pragma once
// How many GDI objects and USER objects this process holds, to tell a leak of
// images, fonts or menus from a count that stays flat.
namespace wexlar {

struct GuiObjectCounts {
  long gdi = 0;
  long user = 0;
};

// GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS / GR_USEROBJECTS) where
// the system keeps those counts. Wine answers ERROR_CALL_NOT_IMPLEMENTED
// there; its handle tables are walked instead: every GDI object, and the
// icons, cursors and menus among the USER objects (windows are left out:
// asking the server about each would take seconds).
GuiObjectCounts guiObjectCounts();

}  // namespace wexlar
