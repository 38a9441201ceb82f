#pragma once
// Turns a script's title, text and control arguments into a window or a
// control of the desktop, following the window-matching options, and keeps
// the result as the last-found window (in the engine's search state, which
// survives between built-in calls).
#include <windows.h>

#include <string>
#include <vector>

#include "engine/builtin_call.h"
#include "engine/options.h"
#include "engine/window_search_state.h"
#include "win/window_match.h"

namespace wexlar {

class WindowSearch {
 public:
  WindowSearch(WindowSearchState& state, const Options& options) noexcept
      : state_(state), options_(options) {}
  explicit WindowSearch(BuiltinCall& call) noexcept : WindowSearch(call.search(), call.options()) {}

  // title := args[0]; text := args[1]; each "" when it was not passed.
  void setSearchArgs(const BuiltinArgs& args);

  // Finds the window named by the stored title and text; on success it is
  // the last-found window.
  bool locateWindow();
  bool windowIsActive();

  // Every window the stored title and text match, in the search's order. A
  // title that names one window (a handle; in mode 4 "last", "active",
  // "handle=") gives that window when it exists. An empty title is no
  // special form here: it matches titles as the mode says, and with an empty
  // text too it takes every window the search visits. The last-found window
  // stays as it was.
  std::vector<HWND> listWindows();

  // Finds the control named by args[0] (title), args[1] (text) and args[2]
  // (control): a handle, "handle=HEX", nothing (the window itself), a control
  // ID, a class-and-instance name or a text. On success controlHandle() is the
  // control and lastFound() its window.
  bool locateControl(const BuiltinArgs& args);

  HWND lastFound() const noexcept { return static_cast<HWND>(state_.lastFound); }
  HWND controlHandle() const noexcept { return static_cast<HWND>(state_.controlHandle); }

 private:
  bool enumerateForMatch();
  template <class Visit>
  void forEachCandidate(Visit&& visit);
  bool matchesTitle(HWND candidate, const TitlePattern& pattern);
  bool matchesText(HWND candidate, std::string_view text);
  bool findControlById(int32_t id);
  bool findControlByName(std::string_view name);

  void setLastFound(HWND window) noexcept { state_.lastFound = window; }

  WindowSearchState& state_;
  const Options& options_;
  std::string buffer_;  // reused for every title, class and text read
};

// The texts of a window's descendants, each followed by "\n", cut at 32767
// characters; hidden ones only with `includeHidden`. Descendants that do not
// answer are skipped.
std::string collectChildText(HWND window, bool includeHidden);
// The class names of a window's descendants, each followed by "\n".
std::string collectChildClasses(HWND window);
// The class-and-instance name of the control that has the keyboard focus in
// `window` (such as "Edit1"); false when none of its descendants has it.
bool focusedControlName(HWND window, std::string& result);

}  // namespace wexlar
