// StatusbarGetText: the text of one part of a window's first status bar,
// copied out through a buffer inside the status bar's program, sized to the
// part's text so the bar never writes past it.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "core/variant_list.h"
#include "win/control_access.h"
#include "win/control_handlers.h"
#include "win/foreign_buffers.h"
#include "win/window_search.h"

namespace wexlar {

int statusbarGetText(BuiltinCall& call) {
  call.result.setString("");
  VariantList lookup;
  lookup.append(call.args[0]);
  lookup.appendNew().setString(call.args.textOr(1, ""));
  lookup.appendNew().setString("msctls_statusbar321");
  WindowSearch search(call);
  if (!search.locateControl(BuiltinArgs(lookup))) return call.setError(1), 0;
  HWND bar = search.controlHandle();

  const int32_t part = call.args.intOr(2, 1);
  const auto parts = sendToControl(bar, SB_GETPARTS);
  if (!parts || part <= 0 || part > *parts) return call.setError(1), 0;
  const auto length = sendToControl(bar, SB_GETTEXTLENGTHA, static_cast<WPARAM>(part - 1));
  if (!length) return call.setError(1), 0;
  const std::size_t size = static_cast<std::size_t>(LOWORD(*length)) + 1;
  ForeignBuffer buffer(foreignBuffers(), size, bar);
  std::string text(size, '\0');
  if (!buffer || !buffer.write(text.data(), size) ||
      !sendToControl(bar, SB_GETTEXTA, static_cast<WPARAM>(part - 1), buffer.param()) ||
      !buffer.read(text.data(), size))
    return call.setError(1), 0;
  text.back() = '\0';
  call.result.setString(std::string_view(text.c_str()));
  return 0;
}

}  // namespace wexlar
