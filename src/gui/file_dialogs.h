#pragma once
// The common file open and save dialogs and the folder browser.
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

struct FileDialogRequest {
  std::string_view title, initialDir;
  std::string filterList;             // from fileDialogFilter
  int32_t options = 0;                // 1 file must exist, 2 path must exist, 4 multiple, 8 create prompt, 16 overwrite prompt
  std::string_view defaultName;
  bool save = false;
};

// The chosen path(s), joined with "|" for a multiple selection; none when
// the user cancelled or the dialog failed.
std::optional<std::string> showFileDialog(const FileDialogRequest& request);

// Flag bits: 1 new-folder button, 2 new dialog style, 4 edit box. The chosen
// folder's path ("" for an item outside the file system); none when
// cancelled or the shell is not available.
std::optional<std::string> showFolderBrowser(std::string_view text, std::string_view root, int32_t flag);

}  // namespace wexlar
