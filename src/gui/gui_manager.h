#pragma once
// The process's script GUIs: every window a script made (GuiWindow), their
// controls (GuiControl), the current window, the last control, the brush
// cache and the event queue, and the window procedure of the "Wexlar v3 GUI"
// class. Everything runs on the interpreter's thread.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui/control_image.h"
#include "gui/gui_types.h"
#include "platform/gdi_handles.h"

namespace wexlar::gui {

struct GuiControl {
  HWND handle = nullptr;
  HMENU menu = nullptr;
  HTREEITEM treeItem = nullptr;
  std::string eventFunction;
  HWND partner = nullptr;  // tree and list-view items: their view; up-down: its input
  int32_t clickedColumn = -1;  // list view: the column whose header was clicked last
  UniqueImageList imageList;
  UniqueFont font;
  ControlImage image;
  int32_t background = -1;
  int32_t textColour = -1;
  HWND tooltip = nullptr;
  int16_t cursor = -1;
  int16_t resizeFlags = 0;
  Geometry reference;
  ControlType type = ControlType::Label;
  uint8_t state = 80;
  uint8_t tabPage = kNoTabPage;
};

struct GuiWindow {
  HWND handle = nullptr;
  int32_t cursor = 2;
  bool cursorOverride = false;
  int32_t highest = 0;
  int32_t focused = -1;
  std::string helpCommand;
  bool shown = false;
  bool neverShown = true;
  int32_t lastWidth = 0, lastHeight = 0;
  int32_t refWidth = 0, refHeight = 0;
  int32_t minTrackWidth = 0, minTrackHeight = 0;
  int32_t background = -1;
  UniqueIcon icon;  // the small icon GUISetIcon gave
  std::vector<std::unique_ptr<GuiControl>> controls =
      std::vector<std::unique_ptr<GuiControl>>(kControlSlots);
  LayoutCursor layout;
  bool groupStarted = false;
  bool radioGroupStarted = false;
  std::string fontName;
  int32_t fontSize = 9, fontWeight = 400, fontAttributes = 0;
  std::array<std::string, 11> specialFunctions;
  bool anyControlCursor = false;
  POINT cursorScreen{}, cursorClient{};
  int32_t primaryDown = 0, secondaryDown = 0;
  HWND tabControl = nullptr;
  int32_t lastTabItem = -1;
  int32_t displayedTabPage = -1;
  int32_t pendingTabPage = 0;
  bool tabOpen = false;
  bool dateDropped = false, dateChanged = false;
  HMENU menuBar = nullptr, currentMenu = nullptr;
  UniqueMenu contextMenu;  // held by no window (a right click only shows it), so the record frees it
  HWND currentTreeView = nullptr;
  HTREEITEM lastTreeItem = nullptr;
  int32_t treeSelectedImage = -1, treeImage = -1;
  int32_t savedSelStart = -1, savedSelEnd = -1;

  GuiControl* control(int index) const noexcept {
    return index >= kFirstControl && index <= highest ? controls[index].get() : nullptr;
  }
};

struct ResolvedControl {
  int windowIndex = -1;
  int controlIndex = -1;
  GuiWindow* window = nullptr;
  GuiControl* control = nullptr;
  int32_t id() const noexcept { return makeControlId(windowIndex, controlIndex); }
  explicit operator bool() const noexcept { return control != nullptr; }
};

class GuiManager {
 public:
  static constexpr const char* kClassName = "Wexlar v3 GUI";

  GuiManager() noexcept;
  ~GuiManager();
  GuiManager(const GuiManager&) = delete;
  GuiManager& operator=(const GuiManager&) = delete;

  // Registers the window class (once; later calls only update nothing).
  bool registerClass(HINSTANCE instance, HICON largeIcon, HICON smallIcon);
  bool isDialogMessage(MSG& message);
  void destroyAll();

  int findWindowIndex(HWND handle) const noexcept;
  // The control index of `child` in window `windowIndex`, -1 if none; found
  // through the child's identifier, so it costs no scan.
  int findControlIndex(int windowIndex, HWND child) const noexcept;
  ResolvedControl resolveControlId(int32_t id) const noexcept;
  int allocateControlSlot(GuiWindow& window);
  void freeControlSlot(GuiWindow& window, int index);
  HBRUSH brushForColor(int32_t colour);

  GuiWindow* window(int index) const noexcept {
    return index >= 0 && index < kMaxWindows ? windows_[index].get() : nullptr;
  }
  GuiWindow* current() const noexcept { return window(currentWindow); }
  // Creates a window (GUICreate); returns its index or -1.
  int createWindow(const char* title, int32_t width, int32_t height, int32_t left, int32_t top,
                   int32_t style, int32_t exStyle, HWND parent);

  // Events.
  void queueControlEvent(int32_t id, HWND window, HWND control, int32_t x, int32_t y);
  void queueWindowEvent(int32_t code, GuiWindow& window, int32_t x, int32_t y);
  // Takes the oldest event; with none, waits briefly (unless `onEventMode`):
  // 10 ms, and 100 ms once 100 polls in a row were empty. The wait ends early
  // when a message arrives for the thread.
  bool takeEvent(GuiEvent& out, bool onEventMode);
  bool takeEventNoWait(GuiEvent& out) { return queue_.take(out); }
  bool controlNotification(int32_t id, int notification);
  void pollMouse(GuiWindow& window, bool produce);
  void layoutControls(GuiWindow& window, int32_t width, int32_t height);

  // Shared routines of creation and settings.
  void showTabPage(GuiWindow& window, int32_t page);
  void applyFont(GuiControl& control, int32_t size, int32_t weight, int32_t attributes,
                 const std::string& name);
  // Loads a picture file into a picture control and places it; false when
  // the file is missing or is no picture.
  bool loadPicture(GuiControl& control, const char* file, const Geometry& place);
  // Gives the focus to a control as the focus state does.
  void focusControl(GuiWindow& window, int index);
  // Frees a window's record and slot and takes its controls down (when its
  // WM_DESTROY has not already).
  void releaseWindow(int index);

  int32_t currentWindow = -1;
  ControlAddress lastControl;
  int32_t windowCount = 0;
  int32_t primaryButton = VK_LBUTTON, secondaryButton = VK_RBUTTON;
  HINSTANCE instance = nullptr;

 private:
  static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handleMessage(int index, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onCommand(int index, GuiWindow& window, WPARAM wParam, LPARAM lParam);
  LRESULT onNotify(int index, GuiWindow& window, WPARAM wParam, LPARAM lParam);
  LRESULT onSysCommand(GuiWindow& window, WPARAM wParam, LPARAM lParam);
  LRESULT onControlColour(int index, GuiWindow& window, UINT message, HDC dc, HWND child);
  LRESULT onSetCursor(int index, GuiWindow& window, WPARAM wParam, LPARAM lParam);
  LRESULT onDropFiles(int index, GuiWindow& window, HDROP drop);
  void onSetFocus(GuiWindow& window);
  void rememberFocus();
  void initCommonControls();

  std::array<std::unique_ptr<GuiWindow>, kMaxWindows> windows_;
  struct CachedBrush {
    int32_t colour = -1;
    UniqueBrush brush;
  };
  std::array<CachedBrush, 32> brushes_;
  int32_t brushPosition_ = 0;
  EventQueue queue_;
  int32_t idleCount_ = 0;
  bool registered_ = false;
  bool commonControlsReady_ = false;
};

// The one GUI manager of the process.
GuiManager& guiManager();

}  // namespace wexlar::gui
