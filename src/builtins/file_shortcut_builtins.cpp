// Shell shortcuts (.lnk files): FileCreateShortcut writes one through the
// shell-link object, FileGetShortcut reads one back.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <optional>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/file_system_paths.h"
#include "core/array_ops.h"
#include "platform/ascii.h"
#include "platform/com_apartment.h"
#include "platform/com_ptr.h"
#include "win/key_syntax.h"

namespace wexlar {

namespace {

// The shortcut file's name: ".lnk" is added unless it is in the name already.
std::string shortcutName(std::string_view name) {
  // The name is searched anywhere, not only at its end: "notes.lnk.bak" is kept as it is, while
  // "Desk" becomes "Desk.lnk".
  std::string result(name);
  if (upperCopy(name).find(".LNK") == std::string::npos) result += ".lnk";
  return result;
}

// Length -1 converts the terminator too. A path needing more than MAX_PATH wide characters makes
// the conversion fail, so nullopt comes back instead of a cut name.
std::optional<std::wstring> widePath(const std::string& path) {
  wchar_t wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return std::nullopt;
  return std::wstring(wide);
}

// COM must already be set up on the thread; both callers hold a ComApartment first. An empty
// pointer means no shell link object could be made.
ComPtr<IShellLinkA> newShellLink() {
  ComPtr<IShellLinkA> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link.receive())))) {
    link.reset();
  }
  return link;
}

// This is the same object seen as a file: this interface saves and loads the .lnk. It is empty
// when the query fails.
ComPtr<IPersistFile> persistFileOf(IShellLinkA& link) {
  ComPtr<IPersistFile> file;
  if (FAILED(link.QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive())))) file.reset();
  return file;
}

// Arguments: 0 target, 1 shortcut file, 2 working directory, 3 arguments, 4 description, 5 icon
// file, 6 hotkey text, 7 icon index, 8 show command. The result is 1 only when the file was saved.
int fileCreateShortcut(BuiltinCall& call) {
  // Declared before `link`, so it is destroyed after the link is released.
  const ComApartment com;
  ComPtr<IShellLinkA> link = newShellLink();
  if (!link) return call.returnInt(0);
  const BuiltinArgs& args = call.args;
  // The setters' results are not checked; only the save decides the result.
  link->SetPath(args[0].c_str());
  if (args.has(2)) link->SetWorkingDirectory(args[2].c_str());
  if (args.has(3)) link->SetArguments(args[3].c_str());
  if (args.has(4)) link->SetDescription(args[4].c_str());
  if (args.has(5)) link->SetIconLocation(args[5].c_str(), 0);
  // An empty hotkey text, or one parseShortcutHotkey cannot read, leaves the hotkey unset without
  // failing the call.
  if (args.has(6) && !args[6].toText().empty()) {
    if (const std::optional<uint16_t> hotkey = parseShortcutHotkey(args[6].toText(), &VkKeyScanA))
      link->SetHotkey(*hotkey);
  }
  // The icon is set again so the index applies; with no icon file given, the location is "".
  if (args.has(7)) link->SetIconLocation(args.textOr(5, "").data(), args[7].toInt32());
  if (args.has(8)) link->SetShowCmd(args[8].toInt32());
  const ComPtr<IPersistFile> file = persistFileOf(*link.get());
  const std::optional<std::wstring> name = widePath(shortcutName(args[1].toText()));
  // TRUE makes the saved file the object's current file.
  const bool saved = file && name && SUCCEEDED(file->Save(name->c_str(), TRUE));
  call.result.setInt32(saved ? 1 : 0);
  return 0;
}

// @error stays 1 until every field has been read. The result then holds target, working directory,
// arguments, description, icon file, icon index and show command, in that order.
int fileGetShortcut(BuiltinCall& call) {
  call.setError(1);
  const std::string lnk = shortcutName(call.args[0].toText());
  // Checked before COM is started, so a missing file costs no apartment. A name with wildcards
  // passes when a search finds anything.
  if (!pathExists(lnk.c_str())) return 0;
  const ComApartment com;
  ComPtr<IShellLinkA> link = newShellLink();
  if (!link) return 0;
  const ComPtr<IPersistFile> file = persistFileOf(*link.get());
  const std::optional<std::wstring> name = widePath(lnk);
  if (!file || !name || FAILED(file->Load(name->c_str(), STGM_READ))) return 0;
  char target[MAX_PATH] = {}, directory[MAX_PATH] = {}, arguments[MAX_PATH] = {}, description[MAX_PATH] = {},
       icon[MAX_PATH] = {};
  int iconIndex = 0, showCommand = 0;
  WIN32_FIND_DATAA found{};
  // The first getter that fails ends the call, leaving @error 1 and no array.
  if (FAILED(link->GetPath(target, MAX_PATH, &found, SLGP_UNCPRIORITY)) ||
      FAILED(link->GetWorkingDirectory(directory, MAX_PATH)) || FAILED(link->GetArguments(arguments, MAX_PATH)) ||
      FAILED(link->GetDescription(description, MAX_PATH)) ||
      FAILED(link->GetIconLocation(icon, MAX_PATH, &iconIndex)) || FAILED(link->GetShowCmd(&showCommand))) {
    return 0;
  }
  makeVector(call.result, 7);
  const char* texts[] = {target, directory, arguments, description, icon};
  for (int32_t i = 0; i < 5; ++i) vectorElement(call.result, i)->setString(texts[i]);
  vectorElement(call.result, 5)->setInt32(iconIndex);
  vectorElement(call.result, 6)->setInt32(showCommand);
  call.setError(0);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILECREATESHORTCUT", &fileCreateShortcut},
    {"FILEGETSHORTCUT", &fileGetShortcut},
};

}  // namespace

// The span covers a static array, so it stays valid for the whole run.
std::span<const BuiltinDeclaration> fileShortcutBuiltins() { return kDeclarations; }

}  // namespace wexlar
