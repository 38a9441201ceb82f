/*
 * Builds JSON text that helps a person pick the names a script can use: either a list of every
 * top-level window, or one window together with all of its descendants. Each function reads
 * handles, titles, classes, states and rectangles and collects them into nlohmann ordered_json
 * objects. Texts are converted from ANSI to UTF-8 on the way in, and arrays are laid out one
 * compact item per line. The controls description runs its own WindowSearchState and default
 * Options, so the search it performs writes only to that local state.
 */
#include "win/window_inspector.h"

#include <windows.h>

#include <vector>
#include <nlohmann/json.hpp>

#include "core/variant_list.h"
#include "engine/options.h"
#include "engine/window_search_state.h"
#include "win/window_search.h"
#include "win/window_system.h"

namespace wexlar {

namespace {

// Fields in the order a person reads them: handle, title, class, ...
using json = nlohmann::ordered_json;

// These capacities count characters only; the readers add room for the terminator on top of them.
constexpr int kInspectTextCapacity = 32767;
constexpr int kInspectClassCapacity = 255;

// Texts are the system's ANSI code page; JSON wants UTF-8.
std::string toUtf8(std::string_view text) {
  // A zero source length makes the conversion calls fail, so the empty case returns before
  // reaching them.
  if (text.empty()) return {};
  // Each conversion takes two passes: a call with no output buffer returns the length needed, and
  // a second call fills a string of exactly that size. Explicit lengths are passed, so no
  // terminator is counted or written.
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), utf16.data(), wide);
  const int narrow = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), wide, utf8.data(), narrow, nullptr, nullptr);
  return utf8;
}

// A handle as scripts print it, so it can be pasted into a "handle=" title.
std::string handleText(HWND window) {
  Variant handle;
  handle.setHandle(window);
  return std::string(handle.toText());
}

// x and y come from the caller, so the same rectangle can be reported in screen or in client
// coordinates. For example, rect {10,20,110,70} with x=10 and y=20 gives [10,20,100,50].
json rectangle(int x, int y, const RECT& rect) {
  return json::array({x, y, rect.right - rect.left, rect.bottom - rect.top});
}

// The bits are added up as they apply. For example, a visible, enabled, foreground window that is
// neither minimized nor maximized gives 1+2+4+8=15.
int windowState(HWND window) {
  int state = 1;
  if (IsWindowVisible(window)) state |= 2;
  if (IsWindowEnabled(window)) state |= 4;
  if (GetForegroundWindow() == window) state |= 8;
  if (IsIconic(window)) state |= 16;
  if (IsZoomed(window)) state |= 32;
  return state;
}

// An array with one compact item a line: long lists stay easy to scan.
std::string oneItemPerLine(const json& items) {
  // Two items give "[\n  {..},\n  {..}\n]", and an empty array gives "[]".
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n  " : "\n  ") + items[i].dump();
  out += items.empty() ? "]" : "\n]";
  return out;
}

}  // namespace

std::string describeTopLevelWindows() {
  json windows = json::array();
  std::string buffer;
  // The callback returns true so that enumeration continues. The braced initializer's elements are
  // evaluated in order, so each view into buffer is copied by toUtf8 before the next read
  // overwrites buffer.
  forEachTopLevelWindow([&](HWND window) -> bool {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    RECT rect{};
    GetWindowRect(window, &rect);
    windows.push_back({{"handle", handleText(window)},
                       {"title", toUtf8(readWindowTitle(window, buffer, kInspectTextCapacity))},
                       {"class", toUtf8(readClassName(window, buffer, kInspectClassCapacity))},
                       {"pid", processId},
                       {"state", windowState(window)},
                       {"position", rectangle(rect.left, rect.top, rect)}});
    return true;
  });
  return oneItemPerLine(windows);
}

std::optional<std::string> describeWindowControls(std::string_view title, std::string_view text) {
  WindowSearchState state;
  const Options options;
  WindowSearch search(state, options);
  VariantList args;
  // Both arguments go in as strings, so they are never treated as handle variants by the search.
  args.appendNew().setString(title);
  args.appendNew().setString(text);
  search.setSearchArgs(BuiltinArgs(args));
  // nullopt tells the caller that no window matched.
  if (!search.locateWindow()) return std::nullopt;
  HWND window = search.lastFound();

  std::string buffer;
  json controls = json::array();
  // The instance number counts, as the ClassNN lookup does, every earlier
  // descendant whose class name begins the control's own.
  std::vector<std::string> seenClasses;
  forEachDescendant(window, [&](HWND control) -> bool {
    // The class name is copied because buffer is reused for the text read below.
    std::string className(readClassName(control, buffer, kInspectClassCapacity));
    int instance = 1;
    // Example: for descendants Edit, Button, Edit, the third gets instance 2, because only the
    // first Edit is a prefix of its name.
    for (const std::string& seen : seenClasses) instance += className.starts_with(seen) ? 1 : 0;
    seenClasses.push_back(className);
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT corner{rect.left, rect.top};
    // Only the corner is moved into the window's client coordinates; width and height still come
    // from the screen rectangle.
    ScreenToClient(window, &corner);
    // For example, class "Edit" with instance 2 becomes "Edit2".
    controls.push_back({{"classNN", toUtf8(className + std::to_string(instance))},
                        {"id", GetDlgCtrlID(control)},
                        {"handle", handleText(control)},
                        {"class", toUtf8(className)},
                        {"text", toUtf8(queryWindowText(control, buffer, kInspectTextCapacity))},
                        {"position", rectangle(corner.x, corner.y, rect)},
                        {"visible", IsWindowVisible(control) != FALSE},
                        {"enabled", IsWindowEnabled(control) != FALSE}});
    return true;
  });
  RECT rect{};
  // The window itself is read last; buffer is free again by this point.
  GetWindowRect(window, &rect);
  const json described = {{"handle", handleText(window)},
                          {"title", toUtf8(readWindowTitle(window, buffer, kInspectTextCapacity))},
                          {"class", toUtf8(readClassName(window, buffer, kInspectClassCapacity))},
                          {"position", rectangle(rect.left, rect.top, rect)}};
  std::string out = described.dump();
  out.pop_back();  // the closing brace: the controls follow, one a line
  // The result is still one JSON object: "controls" becomes its last member, after "position".
  return out + ",\n\"controls\": " + oneItemPerLine(controls) + "}";
}

}  // namespace wexlar
