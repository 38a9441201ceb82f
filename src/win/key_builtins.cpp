// Send and ControlSend: the key syntax typed into the focused window through
// the system input stream, or posted to one control of another window
// without activating it.
#include <windows.h>

#include "engine/options.h"
#include "win/key_output.h"
#include "win/win_builtin_families.h"
#include "win/window_search.h"

namespace wexlar {

namespace {

void sendKeys(BuiltinCall& call, HWND target, std::string_view keys, bool raw) {
  const Options& options = call.options();
  const KeySenderSettings settings{options.sendKeyDelay, options.sendKeyDownDelay, options.sendCapslockMode};
  const SendAttachment attachment(target, options.sendAttachMode);
  Win32KeyOutput output(target);
  KeySender(processKeySenderState(), settings, output).send(keys, raw);
}

int send(BuiltinCall& call) {
  sendKeys(call, nullptr, call.args[0].toText(), call.args.intOr(1, 0) != 0);
  return 0;
}

int controlSend(BuiltinCall& call) {
  WindowSearch search(call);
  if (!search.locateControl(call.args)) {
    call.result.setInt32(0);
    return 0;
  }
  sendKeys(call, search.controlHandle(), call.args[3].toText(), call.args.intOr(4, 0) != 0);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"SEND", &send},
    {"CONTROLSEND", &controlSend},
};

}  // namespace

std::span<const BuiltinDeclaration> keyBuiltins() { return kDeclarations; }

}  // namespace wexlar
