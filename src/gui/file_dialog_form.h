#pragma once
// The file dialogs' texts apart from the window system: the one filter entry
// made from a script's filter, and the result of a multiple selection.
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// The filter list the dialog gets: the whole text as the description, the
// text between the first "(" and the first ")" as the pattern, each ending
// in NUL and the list in a second NUL. None when there is no "(" followed
// later by a ")".
std::optional<std::string> fileDialogFilter(std::string_view filter);

// The dialog's answer buffer as a script result: its first string, and for a
// multiple selection "|" and each further NUL-separated name.
std::string joinFileSelection(std::string_view buffer, bool multiple);

}  // namespace wexlar
