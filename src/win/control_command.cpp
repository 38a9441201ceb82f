// ControlCommand: a small command language over one control. List and combo
// commands pick their messages by the kind the control argument names
// ("Combo…", "List…"), not by the control's real class, so a script can
// drive controls of classes derived from either.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "win/control_access.h"
#include "win/control_handlers.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr WPARAM kEditLineCapacity = 32768;

struct CommandContext {
  BuiltinCall& call;
  FoundControl found;
  std::string_view kind;  // the control argument's text
  const Variant& option;

  HWND control() const noexcept { return found.control; }
  std::optional<LRESULT> send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
    return sendToControl(found.control, message, wParam, lParam);
  }
  LPARAM optionText() const { return reinterpret_cast<LPARAM>(option.c_str()); }
  void setInt(LRESULT value) { call.result.setInt32(static_cast<int32_t>(value)); }
  // A text command's answer, or "" with @error 1.
  int setTextOrFail(const std::optional<std::string>& text) {
    if (!text) return call.failText(1);
    call.result.setString(*text);
    return 0;
  }
};

enum class ListKind { None, Combo, List };
// "Combo"/"List" for adding, deleting, finding and selecting by index;
// the full "ComboBox"/"ListBox" for selecting by text and reading the selection.
ListKind listKind(std::string_view kind, std::string_view combo, std::string_view list) {
  if (startsWithNoCase(kind, combo)) return ListKind::Combo;
  if (startsWithNoCase(kind, list)) return ListKind::List;
  return ListKind::None;
}

// @error 1 unless the control answered and the answer passes `ok`.
template <class Ok>
void errorUnless(CommandContext& c, std::optional<LRESULT> answer, Ok ok) {
  if (!answer || !ok(*answer)) c.call.setError(1);
}
bool nonNegative(LRESULT value) { return value >= 0; }
bool nonZero(LRESULT value) { return value != 0; }

int isVisible(CommandContext& c) {
  c.setInt(IsWindowVisible(c.control()) ? 1 : 0);
  return 0;
}

int isEnabled(CommandContext& c) {
  c.setInt(IsWindowEnabled(c.control()) ? 1 : 0);
  return 0;
}

// Presses and releases an arrow key by posted messages (the tab control
// moves its selection on the key-down).
int postArrow(CommandContext& c, UINT key) {
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(key, 0)) << 16;
  PostMessageA(c.control(), WM_KEYDOWN, key, scan | 1);
  Sleep(0);
  PostMessageA(c.control(), WM_KEYUP, key, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
  return 0;
}
int tabLeft(CommandContext& c) { return postArrow(c, VK_LEFT); }
int tabRight(CommandContext& c) { return postArrow(c, VK_RIGHT); }

int currentTab(CommandContext& c) {
  const auto index = c.send(TCM_GETCURSEL, static_cast<WPARAM>(c.option.toInt32()));
  if (!index || *index < 0) return c.call.setError(1), 0;
  c.setInt(*index + 1);
  return 0;
}

int dropDown(CommandContext& c, BOOL show) {
  errorUnless(c, c.send(CB_SHOWDROPDOWN, show), nonZero);
  return 0;
}
int showDropDown(CommandContext& c) { return dropDown(c, TRUE); }
int hideDropDown(CommandContext& c) { return dropDown(c, FALSE); }

// Adding answers the new item's index and deleting the count left: only a
// negative answer (the list's error codes) is a failure.
int addString(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "Combo", "List");
  if (kind == ListKind::None) return 0;
  errorUnless(c, c.send(kind == ListKind::Combo ? CB_ADDSTRING : LB_ADDSTRING, 0, c.optionText()), nonNegative);
  return 0;
}

int delString(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "Combo", "List");
  if (kind == ListKind::None) return 0;
  errorUnless(c, c.send(kind == ListKind::Combo ? CB_DELETESTRING : LB_DELETESTRING,
                        static_cast<WPARAM>(c.option.toInt32())),
              nonNegative);
  return 0;
}

int findString(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "Combo", "List");
  const auto index = kind == ListKind::None
                         ? std::nullopt
                         : c.send(kind == ListKind::Combo ? CB_FINDSTRING : LB_FINDSTRING, 1, c.optionText());
  if (!index) return c.call.setError(1), 0;
  c.setInt(*index);
  if (*index < 0) c.call.setError(1);
  return 0;
}

// Tells the control's parent that the selection changed and was confirmed
// (combo box) or double-clicked (list box), as a user's choice would.
void notifySelection(const CommandContext& c, ListKind kind) {
  HWND parent = GetParent(c.control());
  const WPARAM id = static_cast<WORD>(GetDlgCtrlID(c.control()));
  const LPARAM from = reinterpret_cast<LPARAM>(c.control());
  sendToControl(parent, WM_COMMAND, MAKEWPARAM(id, 1), from);
  sendToControl(parent, WM_COMMAND, MAKEWPARAM(id, kind == ListKind::Combo ? 9 : 2), from);
}

int selectThenNotify(CommandContext& c, ListKind kind, std::optional<LRESULT> answer) {
  if (!answer || *answer < 0) return c.call.setError(1), 0;
  notifySelection(c, kind);
  return 0;
}

int setCurrentSelection(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "Combo", "List");
  if (kind == ListKind::None) return 0;
  const auto index = static_cast<WPARAM>(c.option.toInt32());
  return selectThenNotify(c, kind, c.send(kind == ListKind::Combo ? CB_SETCURSEL : LB_SETCURSEL, index));
}

int selectString(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "ComboBox", "ListBox");
  if (kind == ListKind::None) return 0;
  return selectThenNotify(c, kind, c.send(kind == ListKind::Combo ? CB_SELECTSTRING : LB_SELECTSTRING, 1,
                                          c.optionText()));
}

int getCurrentSelection(CommandContext& c) {
  const ListKind kind = listKind(c.kind, "ComboBox", "ListBox");
  if (kind == ListKind::None) return 0;
  const bool combo = kind == ListKind::Combo;
  const auto index = c.send(combo ? CB_GETCURSEL : LB_GETCURSEL);
  const auto text = index && *index >= 0 ? readListItemText(c.control(), combo, static_cast<WPARAM>(*index))
                                         : std::nullopt;
  return c.setTextOrFail(text);
}

int isChecked(CommandContext& c) {
  c.setInt(c.send(BM_GETCHECK) == BST_CHECKED ? 1 : 0);
  return 0;
}

// Ticks or clears a check box the way a user does: a click at its centre,
// so the box's own program sees the change and its notification.
int clickWhenCheckIs(CommandContext& c, LRESULT state) {
  if (c.send(BM_GETCHECK) != state) return 0;
  SetActiveWindow(c.found.window);
  postCentreClicks(c.control(), MouseButton::Left, 1, -1);
  return 0;
}
int check(CommandContext& c) { return clickWhenCheckIs(c, BST_UNCHECKED); }
int uncheck(CommandContext& c) { return clickWhenCheckIs(c, BST_CHECKED); }

// The selection's start and end from EM_GETSEL's answer (the pointer
// arguments cannot reach another program).
struct Selection {
  int32_t start;
  int32_t end;
};
std::optional<Selection> editSelection(const CommandContext& c) {
  const auto answer = c.send(EM_GETSEL);
  if (!answer) return std::nullopt;
  return Selection{LOWORD(*answer), HIWORD(*answer)};
}

std::optional<std::string> selectedEditText(const CommandContext& c) {
  const auto selection = editSelection(c);
  if (!selection || selection->start == selection->end || selection->end > 32767) return std::nullopt;
  const auto length = c.send(WM_GETTEXTLENGTH);
  if (!length || *length <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(*length) + 256, '\0');
  const auto copied = c.send(WM_GETTEXT, static_cast<WPARAM>(*length + 1), reinterpret_cast<LPARAM>(text.data()));
  if (!copied || *copied == 0) return std::nullopt;
  text.resize(std::string_view(text.c_str()).size());
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(selection->end), text.size());
  const auto start = std::min<std::size_t>(static_cast<std::size_t>(selection->start), end);
  return text.substr(start, end - start);
}

int getSelected(CommandContext& c) { return c.setTextOrFail(selectedEditText(c)); }

int getLineCount(CommandContext& c) {
  c.setInt(c.send(EM_GETLINECOUNT).value_or(0));
  return 0;
}

int getCurrentLine(CommandContext& c) {
  c.setInt(c.send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)).value_or(0) + 1);
  return 0;
}

// The caret's column: its distance from the first character of its line.
int getCurrentColumn(CommandContext& c) {
  const auto selection = editSelection(c);
  const auto line = selection ? c.send(EM_LINEFROMCHAR, static_cast<WPARAM>(selection->start)) : std::nullopt;
  const auto lineStart = line && *line > 0 ? c.send(EM_LINEINDEX, static_cast<WPARAM>(*line)) : LRESULT{0};
  if (!line || !lineStart) return c.call.setError(1), 0;
  c.setInt(selection->start - *lineStart + 1);
  return 0;
}

int editPaste(CommandContext& c) {
  c.send(EM_REPLACESEL, TRUE, c.optionText());
  return 0;
}

int getLine(CommandContext& c) {
  // The buffer's first word tells the control its capacity.
  std::string text(kEditLineCapacity + 1, '\0');
  text[0] = static_cast<char>(kEditLineCapacity & 0xFF);
  text[1] = static_cast<char>(kEditLineCapacity >> 8);
  const auto copied = c.send(EM_GETLINE, static_cast<WPARAM>(c.option.toInt32() - 1),
                             reinterpret_cast<LPARAM>(text.data()));
  if (!copied || *copied <= 0) return c.setTextOrFail(std::nullopt);
  text.resize(std::min<std::size_t>(static_cast<std::size_t>(*copied), kEditLineCapacity));
  return c.setTextOrFail(std::move(text));
}

struct Command {
  std::string_view name;
  int (*run)(CommandContext&);
};

constexpr Command kCommands[] = {
    {"ISVISIBLE", &isVisible},
    {"ISENABLED", &isEnabled},
    {"TABLEFT", &tabLeft},
    {"TABRIGHT", &tabRight},
    {"CURRENTTAB", &currentTab},
    {"SHOWDROPDOWN", &showDropDown},
    {"HIDEDROPDOWN", &hideDropDown},
    {"ADDSTRING", &addString},
    {"DELSTRING", &delString},
    {"FINDSTRING", &findString},
    {"SETCURRENTSELECTION", &setCurrentSelection},
    {"SELECTSTRING", &selectString},
    {"GETCURRENTSELECTION", &getCurrentSelection},
    {"ISCHECKED", &isChecked},
    {"CHECK", &check},
    {"UNCHECK", &uncheck},
    {"GETSELECTED", &getSelected},
    {"GETLINECOUNT", &getLineCount},
    {"GETCURRENTLINE", &getCurrentLine},
    {"GETCURRENTCOL", &getCurrentColumn},
    {"EDITPASTE", &editPaste},
    {"GETLINE", &getLine},
};

}  // namespace

int controlCommand(BuiltinCall& call) {
  const auto found = locateControl(call);
  if (!found) return call.fail(1, 1);
  const ThreadInputAttachment attached(found->window);
  const std::string_view name = call.args[3].toText();
  static const Variant noOption = [] {
    Variant empty;
    empty.setString("");
    return empty;
  }();
  CommandContext context{call, *found, call.args[2].toText(), call.args.has(4) ? call.args[4] : noOption};
  for (const Command& command : kCommands)
    if (equalsNoCase(name, command.name)) return command.run(context);
  call.setError(1);
  return 0;
}

}  // namespace wexlar
