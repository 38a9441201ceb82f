// GetOpenFileNameA / GetSaveFileNameA and SHBrowseForFolderA, without an owner.
#include "gui/file_dialogs.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <vector>

#include "gui/file_dialog_form.h"
#include "platform/com_apartment.h"
#include "platform/com_ptr.h"

namespace wexlar {

namespace {

// The name buffer holds this many characters plus one more element, so a default name of full
// length still ends in NUL.
constexpr size_t kFileBufferSize = 65535;
// Titles, directories and browser texts are cut to these lengths before they reach the dialogs.
constexpr size_t kTitleLimit = 32767;
constexpr size_t kDirLimit = 260;
constexpr size_t kBrowseTextLimit = 2047;
constexpr size_t kRootLimit = 260;

std::string limited(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

std::optional<std::string> showFileDialog(const FileDialogRequest& request) {
  const std::string title = limited(request.title, kTitleLimit);
  const std::string initialDir = limited(request.initialDir, kDirLimit);
  std::vector<char> buffer(kFileBufferSize + 1, '\0');
  // The default name seeds the same buffer that the dialog writes its answer into.
  std::copy_n(request.defaultName.begin(), std::min(request.defaultName.size(), kFileBufferSize), buffer.begin());

  DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NODEREFERENCELINKS;
  // Options outside 0..31 are ignored as a whole. So -1 sets none of these flags, rather than all
  // of them.
  const bool multiple = request.options >= 0 && request.options <= 31 && (request.options & 4);
  if (request.options >= 0 && request.options <= 31) {
    if (request.options & 16) flags |= OFN_OVERWRITEPROMPT;
    if (request.options & 8) flags |= OFN_CREATEPROMPT;
    if (request.options & 4) flags |= OFN_ALLOWMULTISELECT;
    if (request.options & 2) flags |= OFN_PATHMUSTEXIST;
    if (request.options & 1) flags |= OFN_FILEMUSTEXIST;
  }
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = request.filterList.c_str();
  // Index 0 with no custom filter makes the dialog start on the first pair of the list.
  dialog.nFilterIndex = 0;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(kFileBufferSize);
  dialog.lpstrInitialDir = initialDir.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = flags;
  const BOOL chosen = request.save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
  if (!chosen) return std::nullopt;
  // The whole buffer is passed, not just up to the first NUL, so the names after the directory can
  // be read. A save dialog's answer is never split.
  return joinFileSelection(std::string_view(buffer.data(), buffer.size()), multiple && !request.save);
}

std::optional<std::string> showFolderBrowser(std::string_view text, std::string_view root, int32_t flag) {
  // The new dialog style needs COM while the dialog is up.
  const ComApartment apartment;
  IMalloc* rawAllocator = nullptr;
  // Without the shell allocator, the item lists could not be freed, so the browser is not shown.
  if (FAILED(SHGetMalloc(&rawAllocator)) || !rawAllocator) return std::nullopt;
  ComPtr<IMalloc> allocator(rawAllocator);

  UINT flags = BIF_NONEWFOLDERBUTTON;
  // Bit 1 replaces the base flags, which drops the no-new-folder flag; bits 2 and 4 add to
  // whatever is set. Example: flag 6 keeps the no-button flag and adds the new style and the edit
  // box, while flag 1 gives the new style with the button.
  if (flag & 1) flags = BIF_NEWDIALOGSTYLE;
  if (flag & 2) flags |= BIF_NEWDIALOGSTYLE;
  if (flag & 4) flags |= BIF_EDITBOX;

  LPITEMIDLIST rootItems = nullptr;
  // A root that is empty or cannot be parsed leaves rootItems null, and the browser then starts at
  // the desktop.
  if (!root.empty()) {
    IShellFolder* rawDesktop = nullptr;
    if (SUCCEEDED(SHGetDesktopFolder(&rawDesktop)) && rawDesktop) {
      ComPtr<IShellFolder> desktop(rawDesktop);
      const std::string rootText = limited(root, kRootLimit);
      wchar_t wide[kRootLimit + 1] = {};
      // The shell parses only wide text, so the ANSI root is converted first. The extra element
      // holds the terminator of a 260-character root.
      MultiByteToWideChar(CP_ACP, 0, rootText.c_str(), -1, wide, static_cast<int>(kRootLimit + 1));
      desktop->ParseDisplayName(nullptr, nullptr, wide, nullptr, &rootItems, nullptr);
    }
  }
  const std::string title = limited(text, kBrowseTextLimit);
  char displayName[2048] = {};
  BROWSEINFOA browse{};
  browse.pidlRoot = rootItems;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = flags;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
  // The root list is freed as soon as the dialog has closed, whatever the user chose.
  if (rootItems) allocator->Free(rootItems);
  if (!chosen) return std::nullopt;
  char path[MAX_PATH + 1] = {};
  // A chosen item with no file-system path gives the empty string, not a failure.
  if (!SHGetPathFromIDListA(chosen, path)) path[0] = '\0';
  allocator->Free(chosen);
  return std::string(path);
}

}  // namespace wexlar
