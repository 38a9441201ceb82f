/*
 * Converts between script texts and the forms the common file dialogs use. For example, "Text
 * (*.txt)" becomes "Text (*.txt)\0*.txt\0\0". An answer buffer "dir\0a\0b\0\0" with multiple set
 * becomes "dir|a|b".
 */
#include "gui/file_dialog_form.h"

namespace wexlar {

std::optional<std::string> fileDialogFilter(std::string_view filter) {
  const size_t open = filter.find('(');
  const size_t close = filter.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  std::string list(filter);
  list += '\0';
  list += filter.substr(open + 1, close - open - 1);
  list += '\0';
  list += '\0';
  return list;
}

std::string joinFileSelection(std::string_view buffer, bool multiple) {
  size_t end = buffer.find('\0');
  std::string result(buffer.substr(0, end));
  if (!multiple) return result;
  // The loop stops at the double NUL that ends the list, or at the end of the buffer.
  while (end != std::string_view::npos && end + 1 < buffer.size() && buffer[end + 1] != '\0') {
    const size_t start = end + 1;
    end = buffer.find('\0', start);
    result += '|';
    result += buffer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  }
  return result;
}

}  // namespace wexlar
