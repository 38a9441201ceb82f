#pragma once
// Taking controls out of a script window: one control with everything it
// owns, the deletion GUICtrlDelete makes (with what belongs to the control),
// and every control of a window that goes.
#include "gui/gui_manager.h"

namespace wexlar::gui {

// Takes control `index` of window `windowIndex` down alone: its window, menu
// entry or tree item, its image, font and image list, and its slot.
void destroyControl(GuiManager& manager, int windowIndex, GuiWindow& window, int index);

// Deletes control `index` as GUICtrlDelete does: a tab takes its items with
// it, a tab item the controls on its page, a menu its items, a tree or list
// view its items.
void deleteControl(GuiManager& manager, int windowIndex, GuiWindow& window, int index);

// Takes down every control of a window whose record has left the manager's
// table (its window is going or gone).
void destroyControls(GuiManager& manager, int windowIndex, GuiWindow& window);

}  // namespace wexlar::gui
