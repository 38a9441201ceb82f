#include "gui/gui_control_destroy.h"

#include "gui/list_view_rows.h"

namespace wexlar::gui {

namespace {

void forgetTab(GuiWindow& window) {
  window.tabControl = nullptr;
  window.lastTabItem = window.displayedTabPage = -1;
  window.pendingTabPage = 0;
  window.tabOpen = false;
}

// Removes a tab item's page from the tab control with the controls on it;
// the pages after it move down one.
void deleteTabItem(GuiManager& manager, int windowIndex, GuiWindow& window, int index) {
  GuiControl& item = *window.controls[index];
  const int page = item.tabPage;
  if (window.tabControl) SendMessageA(window.tabControl, TCM_DELETEITEM, static_cast<WPARAM>(page), 0);
  for (int i = kFirstControl; i <= window.highest; ++i) {
    GuiControl* other = window.controls[i].get();
    if (!other || i == index) continue;
    if (other->tabPage == page && other->type != ControlType::TabItem) {
      deleteControl(manager, windowIndex, window, i);
    } else if (other->tabPage != kNoTabPage && other->tabPage > page) {
      --other->tabPage;
    }
  }
  --window.lastTabItem;
  const int32_t show = window.pendingTabPage == page ? window.lastTabItem : window.pendingTabPage;
  window.displayedTabPage = -1;
  manager.showTabPage(window, show);
  item.tabPage = kNoTabPage;
}

// Frees the slots of the items that go with the menu, tree or list view holding them.
template <class Held>
void freeHeldItems(GuiManager& manager, GuiWindow& window, Held held) {
  for (int i = kFirstControl; i <= window.highest; ++i) {
    const GuiControl* other = window.control(i);
    if (other && held(*other)) manager.freeControlSlot(window, i);
  }
}

}  // namespace

void destroyControl(GuiManager& manager, int windowIndex, GuiWindow& window, int index) {
  GuiControl& control = *window.controls[index];
  const auto id = static_cast<UINT>(makeControlId(windowIndex, index));
  switch (control.type) {
    case ControlType::Menu:
    case ControlType::MenuItem:
      if (!DeleteMenu(control.menu, id, MF_BYCOMMAND)) DeleteMenu(window.menuBar, id, MF_BYCOMMAND);
      DrawMenuBar(window.handle);
      break;
    case ControlType::TreeItem:
      SendMessageA(control.partner, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(control.treeItem));
      break;
    case ControlType::ListViewItem:
      deleteRow(control.partner, static_cast<int32_t>(id));
      break;
    case ControlType::TabItem:
    case ControlType::ContextMenu:
      break;
    case ControlType::Tab:
      forgetTab(window);
      [[fallthrough]];
    default:
      // The image leaves the control before the control goes.
      control.image.clear(control.handle);
      DestroyWindow(control.handle);
      break;
  }
  manager.freeControlSlot(window, index);  // the record frees its image, font and image list
}

void deleteControl(GuiManager& manager, int windowIndex, GuiWindow& window, int index) {
  GuiControl& control = *window.controls[index];
  switch (control.type) {
    case ControlType::Tab:
      for (int i = window.highest; i >= kFirstControl; --i)
        if (window.control(i) && window.controls[i]->type == ControlType::TabItem)
          deleteControl(manager, windowIndex, window, i);
      break;
    case ControlType::TabItem:
      deleteTabItem(manager, windowIndex, window, index);
      break;
    case ControlType::Menu:
      freeHeldItems(manager, window, [&](const GuiControl& item) {
        return item.type == ControlType::MenuItem && item.menu == control.menu;
      });
      break;
    case ControlType::TreeView:
    case ControlType::ListView:
      freeHeldItems(manager, window, [&](const GuiControl& item) {
        return (item.type == ControlType::TreeItem || item.type == ControlType::ListViewItem) &&
               item.partner == control.handle;
      });
      break;
    default:
      break;
  }
  destroyControl(manager, windowIndex, window, index);
}

void destroyControls(GuiManager& manager, int windowIndex, GuiWindow& window) {
  // Rows go with their list view: emptied at once, no item searches for its row.
  for (int i = kFirstControl; i <= window.highest; ++i)
    if (const GuiControl* view = window.control(i); view && view->type == ControlType::ListView)
      SendMessageA(view->handle, LVM_DELETEALLITEMS, 0, 0);
  // From the last: items go before the menus and trees that hold them.
  for (int i = window.highest; i >= kFirstControl; --i)
    if (window.control(i)) destroyControl(manager, windowIndex, window, i);
}

}  // namespace wexlar::gui
