/*
 * Resolves the title, text and control arguments held in the shared WindowSearchState into a
 * window or a control. Results are written to state_.lastFound and state_.controlHandle. Arguments
 * are stored first, either by setSearchArgs or inside locateControl. Then locateWindow,
 * listWindows or windowIsActive runs them, and each candidate passes the title test before the
 * text test. Every read shares buffer_, so a view returned by a read is valid only until the next
 * read. The free functions at the end gather child texts, child class names and the focused
 * control's ClassNN.
 */
#include "win/window_search.h"

#include <charconv>

#include "win/window_system.h"

namespace wexlar {

namespace {

constexpr int kTitleCapacity = 1023;   // titles and classes compared by the title rule
constexpr int kTextCapacity = 32767;   // child texts and collected results
constexpr int kControlClassCapacity = 255;

// The 64-bit value passes through uintptr_t, because converting an integer to a pointer needs an
// integer of pointer width.
HWND toWindow(uint64_t value) noexcept { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }

}  // namespace

void WindowSearch::setSearchArgs(const BuiltinArgs& args) {
  // copyFrom keeps the variant's type, so a handle passed in remains a handle for the isHandle
  // test in locateWindow.
  if (args.has(0))
    state_.title.copyFrom(args[0]);
  else
    state_.title.setString("");
  if (args.has(1))
    state_.text.copyFrom(args[1]);
  else
    state_.text.setString("");
}

bool WindowSearch::locateWindow() {
  // A handle variant skips every title mode. If IsWindow rejects it, lastFound is left unchanged.
  if (state_.title.isHandle()) {
    HWND window = static_cast<HWND>(state_.title.asHandle());
    if (!IsWindow(window)) return false;
    setLastFound(window);
    return true;
  }
  const std::string_view title = state_.title.toText();
  const int32_t mode = options_.winTitleMatchMode;
  const SpecialTitle special = classifyTitle(title, mode);
  switch (special.form) {
    // Nothing is searched for: the result depends only on whether a window was found earlier.
    case TitleForm::LastFound: return state_.lastFound != nullptr;
    case TitleForm::Active: setLastFound(GetForegroundWindow()); return true;
    case TitleForm::Handle:
      setLastFound(toWindow(special.handle));
      return IsWindow(lastFound()) != FALSE;
    case TitleForm::Ordinary: break;
  }
  // Outside mode 4, an empty title together with an empty text means the active window. In mode 4
  // that case already returned as LastFound.
  if (mode != 4 && title.empty() && state_.text.toText().empty()) {
    setLastFound(GetForegroundWindow());
    return true;
  }
  return enumerateForMatch();
}

// The top-level windows in Z order, or with WinSearchChildren every window
// of the desktop.
template <class Visit>
void WindowSearch::forEachCandidate(Visit&& visit) {
  if (options_.winSearchChildren)
    forEachDescendant(GetDesktopWindow(), visit);
  else
    forEachTopLevelWindow(visit);
}

bool WindowSearch::enumerateForMatch() {
  // pattern views the text of state_.title, so the title must not change during the enumeration.
  const TitlePattern pattern(state_.title.toText(), options_.winTitleMatchMode);
  const std::string_view text = state_.text.toText();
  bool found = false;
  forEachCandidate([&](HWND candidate) -> bool {
    // Each candidate is the last-found window while it is examined.
    setLastFound(candidate);
    found = matchesTitle(candidate, pattern) && matchesText(candidate, text);
    // Returning false stops at the first match and leaves it as the last-found window.
    return !found;
  });
  return found;
}

std::vector<HWND> WindowSearch::listWindows() {
  // Saved because locateWindow sets lastFound. It is restored at the end whichever branch runs.
  void* const keptLastFound = state_.lastFound;
  std::vector<HWND> windows;
  const std::string_view title = state_.title.toText();
  const int32_t mode = options_.winTitleMatchMode;
  // An empty title is kept out of the special forms here, although classifyTitle would read it as
  // "last" in mode 4.
  if (state_.title.isHandle() || (!title.empty() && classifyTitle(title, mode).form != TitleForm::Ordinary)) {
    if (locateWindow()) windows.push_back(lastFound());
  } else {
    const std::string_view text = state_.text.toText();
    // When both title and text are empty, every visited window is listed without reading any
    // titles.
    const bool everyWindow = title.empty() && text.empty();
    const TitlePattern pattern(title, mode);
    forEachCandidate([&](HWND candidate) -> bool {
      if (everyWindow || (matchesTitle(candidate, pattern) && matchesText(candidate, text)))
        windows.push_back(candidate);
      // The callback never stops early, so every candidate is checked.
      return true;
    });
  }
  state_.lastFound = keptLastFound;
  return windows;
}

bool WindowSearch::matchesTitle(HWND candidate, const TitlePattern& pattern) {
  // Titles and classes longer than 1023 characters are compared only as far as they were read.
  const std::string_view name = pattern.comparesClassName() ? readClassName(candidate, buffer_, kTitleCapacity)
                                                             : readWindowTitle(candidate, buffer_, kTitleCapacity);
  return pattern.matches(name);
}

bool WindowSearch::matchesText(HWND candidate, std::string_view text) {
  // An empty text passes without enumerating any children.
  if (text.empty()) return true;
  // Mode 2 reads children with GetWindowTextA; any other value asks each child with WM_GETTEXT.
  const bool slowMode = options_.winTextMatchMode != 2;
  // The slow mode sends messages to the candidate's program: skip one that
  // does not answer rather than wait on each of its children.
  if (slowMode && !isOwnThreadWindow(candidate) && isWindowHung(candidate)) return false;
  const bool includeHidden = options_.winDetectHiddenText;
  bool passed = false;
  forEachDescendant(candidate, [&](HWND child) -> bool {
    // Returning true here skips the hidden child and continues with the next one.
    if (!includeHidden && !IsWindowVisible(child)) return true;
    const std::string_view childText = slowMode ? queryWindowText(child, buffer_, kTextCapacity)
                                                : readWindowTitle(child, buffer_, kTextCapacity);
    passed = childTextMatches(childText, text);
    return !passed;
  });
  return passed;
}

bool WindowSearch::windowIsActive() {
  return locateWindow() && GetForegroundWindow() == lastFound();
}

bool WindowSearch::locateControl(const BuiltinArgs& args) {
  state_.control.copyFrom(args[2]);
  const Variant& control = state_.control;
  // A control is taken as a handle when it is a handle variant or, in mode 4 only, a "handle=HEX"
  // string.
  if (control.isHandle() ||
      (options_.winTitleMatchMode == 4 && startsWithHandlePrefix(control.toText()))) {
    // A control named by its handle is taken as it is, with its parent as
    // the window.
    HWND handle = control.isHandle() ? static_cast<HWND>(control.asHandle())
                                     : toWindow(handleAfterPrefix(control.toText()));
    state_.controlHandle = handle;
    // The title and text arguments are not read in this branch.
    setLastFound(GetParent(handle));
    return true;
  }
  state_.title.copyFrom(args[0]);
  state_.text.copyFrom(args[1]);
  if (!locateWindow()) return false;
  // An empty or false control means the window itself serves as the control.
  if (!control.isTrue()) {
    state_.controlHandle = lastFound();
    return true;
  }
  // For example, 1001 finds the first descendant, depth first, whose GetDlgCtrlID is 1001.
  if (control.isNumber()) return findControlById(control.toInt32());
  // Copied: the lookups below reuse the buffer the name may live in.
  const std::string name(control.toText());
  return findControlByName(name);
}

bool WindowSearch::findControlById(int32_t id) {
  HWND match = nullptr;
  forEachDescendant(lastFound(), [&](HWND child) -> bool {
    if (GetDlgCtrlID(child) != id) return true;
    match = child;
    return false;
  });
  // When nothing matches, controlHandle keeps its earlier value.
  if (match) state_.controlHandle = match;
  return match != nullptr;
}

bool WindowSearch::findControlByName(std::string_view name) {
  HWND match = nullptr;
  // The ClassNN rule is tried over all descendants first; a window's text is compared only when no
  // class name matched.
  ClassInstanceMatcher byClass(name);
  forEachDescendant(lastFound(), [&](HWND child) -> bool {
    if (!byClass.next(readClassName(child, buffer_, kControlClassCapacity))) return true;
    match = child;
    return false;
  });
  if (!match) {
    forEachDescendant(lastFound(), [&](HWND child) -> bool {
      // This is an exact, case-sensitive comparison with titles read up to 1023 characters.
      if (readWindowTitle(child, buffer_, kTitleCapacity) != name) return true;
      match = child;
      return false;
    });
  }
  if (match) state_.controlHandle = match;
  return match != nullptr;
}

namespace {

// Appends while the result holds fewer than the cap, so a long text is cut.
void appendCapped(std::string& out, std::string_view piece) {
  if (out.size() >= static_cast<std::size_t>(kTextCapacity)) return;
  // Example: when result already holds 32760 characters, only the first 7 characters of a
  // 10-character piece are appended, and every later call appends nothing.
  out.append(piece.substr(0, static_cast<std::size_t>(kTextCapacity) - out.size()));
}

}  // namespace

std::string collectChildText(HWND window, bool includeHidden) {
  std::string result;
  std::string buffer;
  // Children share their parent's thread as a rule: one hung test per thread.
  DWORD lastThread = 0;
  bool lastThreadHung = false;
  forEachDescendant(window, [&](HWND child) -> bool {
    const DWORD thread = GetWindowThreadProcessId(child, nullptr);
    if (thread != lastThread) {
      lastThread = thread;
      // The hung test runs only when the thread changes, and never for the interpreter's own
      // thread. Consecutive children of one thread reuse the verdict.
      lastThreadHung = thread != GetCurrentThreadId() && isWindowHung(child);
    }
    if (lastThreadHung || (!includeHidden && !IsWindowVisible(child))) return true;
    DWORD_PTR length = 0;
    // A child that reports no text, or that does not answer, is skipped without adding a "\n".
    if (!SendMessageTimeoutA(child, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kHungTimeoutMs, &length) ||
        length == 0)
      return true;
    appendCapped(result, queryWindowText(child, buffer, kTextCapacity));
    appendCapped(result, "\n");
    return true;
  });
  return result;
}

std::string collectChildClasses(HWND window) {
  std::string result;
  std::string buffer;
  forEachDescendant(window, [&](HWND child) -> bool {
    // Empty class names are left out.
    const std::string_view name = readClassName(child, buffer, kTextCapacity);
    if (!name.empty()) {
      appendCapped(result, name);
      appendCapped(result, "\n");
    }
    return true;
  });
  return result;
}

bool focusedControlName(HWND window, std::string& result) {
  HWND focus;
  {
    // GetFocus reports focus only for the calling thread's input queue, so the attachment lasts
    // just long enough for that call and detaches at the end of the block.
    const ThreadInputAttachment attached(window);
    focus = GetFocus();
  }
  if (!focus) return false;
  std::string buffer;
  // The class name is copied because buffer is reused in the loop below.
  const std::string focusClass(readClassName(focus, buffer, kControlClassCapacity - 1));
  uint32_t count = 0;
  bool reached = false;
  forEachDescendant(window, [&](HWND child) -> bool {
    // Counts descendants whose class name is exactly equal, up to and including the focused one.
    // For example, Edit, Button, Edit(focus) gives 2, so the result is "Edit2".
    if (readClassName(child, buffer, kControlClassCapacity) == focusClass) ++count;
    reached = child == focus;
    return !reached;
  });
  // Fails when the focused window is not a descendant of window.
  if (!reached) return false;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  result = focusClass;
  result.append(digits, end);
  return true;
}

}  // namespace wexlar
