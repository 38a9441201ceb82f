#include "message_box_watch.h"

#include <algorithm>
#include <array>
#include <string>

namespace launcher {

namespace {

std::string className(HWND window) {
  std::array<char, 64> name{};
  int n = GetClassNameA(window, name.data(), static_cast<int>(name.size()));
  return std::string(name.data(), n > 0 ? n : 0);
}

// WM_GETTEXT rather than GetWindowText: the latter does not ask a control of
// another process for its text. The time-out keeps a hung box from hanging us.
std::string windowText(HWND window) {
  std::array<char, 4096> text{};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 1000, &copied)) {
    return {};
  }
  return std::string(text.data(), std::min<std::size_t>(copied, text.size() - 1));
}

struct BoxContents {
  std::string text;
  std::vector<HWND> buttons;
};

BOOL CALLBACK visitChild(HWND child, LPARAM contents) {
  auto& box = *reinterpret_cast<BoxContents*>(contents);
  std::string kind = className(child);
  if (_stricmp(kind.c_str(), "Static") == 0) {
    std::string text = windowText(child);
    if (!text.empty()) box.text += (box.text.empty() ? "" : "\n") + text;
  } else if (_stricmp(kind.c_str(), "Button") == 0) {
    box.buttons.push_back(child);
  }
  return TRUE;
}

// The answer that changes least: Cancel, No, Abort, then OK, then the first button.
HWND safestButton(const std::vector<HWND>& buttons) {
  for (int id : {IDCANCEL, IDNO, IDABORT, IDOK}) {
    auto it = std::find_if(buttons.begin(), buttons.end(),
                           [id](HWND b) { return GetDlgCtrlID(b) == id; });
    if (it != buttons.end()) return *it;
  }
  return buttons.empty() ? nullptr : buttons.front();
}

void pressButton(HWND box, HWND button) {
  if (button == nullptr) {
    PostMessageA(box, WM_CLOSE, 0, 0);
    return;
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

}  // namespace

void writeError(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

void MessageBoxWatch::closeBoxes() { EnumWindows(visitWindow, reinterpret_cast<LPARAM>(this)); }

BOOL CALLBACK MessageBoxWatch::visitWindow(HWND window, LPARAM self) {
  auto& watch = *reinterpret_cast<MessageBoxWatch*>(self);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // A box is read once it is visible: by then its caption and text are set.
  if (owner == watch.processId_ && IsWindowVisible(window) && className(window) == "#32770") {
    watch.handle(window);
  }
  return TRUE;
}

void MessageBoxWatch::handle(HWND box) {
  BoxContents contents;
  EnumChildWindows(box, visitChild, reinterpret_cast<LPARAM>(&contents));
  if (std::find(seen_.begin(), seen_.end(), box) == seen_.end()) {
    seen_.push_back(box);
    writeError("wexlar-launch: closed a message box nobody could answer: \"" + windowText(box) +
               "\"\n" + contents.text + "\n");
  }
  pressButton(box, safestButton(contents.buttons));
}

}  // namespace launcher
