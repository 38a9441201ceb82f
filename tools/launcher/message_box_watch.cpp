#include "message_box_watch.h"

#include <algorithm>
#include <array>
#include <string>

#include "process_tree.h"

namespace launcher {

namespace {

// The caption of the runner's script-error box (IDS_ERROR_CAPTION).
constexpr char kErrorCaption[] = "Wexlar Error";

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

BoxContents contentsOf(HWND box) {
  BoxContents contents;
  EnumChildWindows(box, visitChild, reinterpret_cast<LPARAM>(&contents));
  return contents;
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

// Presses the safest button (or closes a box without buttons); returns its label.
std::string pressSafestButton(HWND box) {
  HWND button = safestButton(contentsOf(box).buttons);
  if (button == nullptr) {
    PostMessageA(box, WM_CLOSE, 0, 0);
    return "close";
  }
  std::string label = windowText(button);
  std::erase(label, '&');
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
  return label;
}

}  // namespace

void writeError(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

void MessageBoxWatch::look() {
  std::erase_if(boxes_, [](const Box& box) { return !IsWindow(box.window); });
  EnumWindows(visitWindow, reinterpret_cast<LPARAM>(this));
}

BOOL CALLBACK MessageBoxWatch::visitWindow(HWND window, LPARAM self) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // A box is read once it is visible: by then its caption and text are set.
  if (IsWindowVisible(window) && className(window) == "#32770") {
    reinterpret_cast<MessageBoxWatch*>(self)->handle(window, owner);
  }
  return TRUE;
}

MessageBoxWatch::Box& MessageBoxWatch::track(HWND window, DWORD owner) {
  auto known = std::find_if(boxes_.begin(), boxes_.end(),
                            [window](const Box& box) { return box.window == window; });
  if (known != boxes_.end()) return *known;
  // Another program's box counts when our program started it; the tree is only
  // read when such boxes are to be closed.
  bool ours = owner == processId_ || (boxWaitMs_ && descendsFrom(owner, processId_));
  return boxes_.emplace_back(Box{window, GetTickCount64(), ours});
}

void MessageBoxWatch::handle(HWND window, DWORD owner) {
  Box& box = track(window, owner);
  if (!box.ours) return;
  std::string caption = windowText(window);
  if (owner == processId_ && caption == kErrorCaption) {
    if (!box.reported) {
      box.reported = sawErrorBox_ = true;
      writeError("wexlar-launch: script error \"" + caption + "\":\n" + contentsOf(window).text + "\n");
    }
    if (boxWaitMs_) pressSafestButton(window);
    return;
  }
  if (!boxWaitMs_ || GetTickCount64() - box.firstSeen < *boxWaitMs_) return;
  // Read before pressing: the press may take the box down.
  std::string text = contentsOf(window).text;
  std::string pressed = pressSafestButton(window);
  if (!box.reported) {
    box.reported = true;
    writeError("wexlar-launch: box \"" + caption + "\" was still up after " +
               std::to_string(*boxWaitMs_ / 1000) + " s; pressed \"" + pressed + "\":\n" + text + "\n");
  }
}

}  // namespace launcher
