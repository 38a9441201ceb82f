// The standard dialogs: message box, input box, file open and save, folder
// browser. Each blocks the script until it ends; its own modal loop pumps the
// thread's messages meanwhile.
#include <windows.h>

#include <cmath>

#include "gui/file_dialog_form.h"
#include "gui/file_dialogs.h"
#include "gui/gui_builtin_families.h"
#include "gui/input_box.h"
#include "gui/timed_message_box.h"

namespace wexlar {

namespace {

int msgBox(BuiltinCall& call) {
  // MB_SETFOREGROUND is added to whatever style bits the script gave.
  const UINT style = static_cast<UINT>(call.args[0].toInt32()) | MB_SETFOREGROUND;
  const std::string title(call.args[1].toText());
  const std::string text(call.args[2].toText());
  int64_t timeoutMs = 0;
  if (call.args.has(3)) {
    // Seconds become milliseconds, so 2.5 gives 2500. The cast truncates: 0.0005 gives 0, which
    // means no time-out, the same as leaving the argument out.
    const double ms = call.args[3].toDouble() * 1000.0;
    // Beyond the clock's range (or not a number) the box never times out.
    timeoutMs = (std::isfinite(ms) && ms < 9.0e15) ? static_cast<int64_t>(ms) : 0;
  }
  call.result.setInt32(showMessageBox(text.c_str(), title.c_str(), style, timeoutMs));
  return 0;
}

int inputBox(BuiltinCall& call) {
  const size_t count = call.args.size();
  // Five arguments would give a width without a height, and seven a left without a top, so both
  // counts are rejected before anything is shown.
  if (count == 5 || count == 7) return call.scriptError(ScriptError::WrongArgumentCount);
  // Set first, so that every failure path below leaves the empty string as the result.
  call.result.setString("");
  InputBoxRequest request;
  request.title = call.args[0].toText();
  request.prompt = call.args[1].toText();
  if (count >= 3) request.text = call.args[2].toText();
  if (count >= 4 && !readInputBoxOptions(call.args[3].toText(), request)) {
    call.setError(3);  // an unknown option letter: nothing is shown
    return 0;
  }
  if (count >= 6) {
    request.width = call.args[4].toInt32();
    request.height = call.args[5].toInt32();
  }
  if (count >= 8) {
    request.left = call.args[6].toInt32();
    request.top = call.args[7].toInt32();
  }
  // A time-out of zero or less leaves the request's own default in place.
  if (count >= 9 && call.args[8].toDouble() > 0) request.timeoutSeconds = call.args[8].toDouble();

  switch (showInputBox(request)) {
    case InputBoxEnd::Ok: call.result.setString(request.text); break;
    case InputBoxEnd::Cancelled: call.setError(1); break;
    case InputBoxEnd::TimedOut: call.setError(2); break;
    case InputBoxEnd::Failed: call.setError(3); break;
  }
  return 0;
}

template <bool Save>
int fileDialog(BuiltinCall& call) {
  // The filter text is cut to 260 characters before parsing, so a "(" or ")" beyond that point is
  // not seen and the filter is rejected.
  std::optional<std::string> filter = fileDialogFilter(call.args[2].toText().substr(0, 260));
  if (!filter) return call.scriptError(ScriptError::InvalidFileFilter);
  FileDialogRequest request;
  request.title = call.args[0].toText();
  request.initialDir = call.args[1].toText();
  request.filterList = std::move(*filter);
  request.options = call.args.intOr(3, 0);
  if (call.args.has(4)) request.defaultName = call.args[4].toText();
  request.save = Save;
  std::optional<std::string> chosen = showFileDialog(request);
  if (!chosen) return call.failText(1);
  call.result.setString(*chosen);
  return 0;
}

int fileSelectFolder(BuiltinCall& call) {
  std::optional<std::string> chosen =
      showFolderBrowser(call.args[0].toText(), call.args[1].toText(), call.args.intOr(2, 0));
  if (!chosen) return call.failText(1);
  call.result.setString(*chosen);
  return 0;
}

// Names are upper case. The open and save dialogs share one template, and its bool picks the
// dialog at compile time.
constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILEOPENDIALOG", &fileDialog<false>},
    {"FILESAVEDIALOG", &fileDialog<true>},
    {"FILESELECTFOLDER", &fileSelectFolder},
    {"INPUTBOX", &inputBox},
    {"MSGBOX", &msgBox},
};

}  // namespace

std::span<const BuiltinDeclaration> dialogBuiltins() { return kDeclarations; }

}  // namespace wexlar
