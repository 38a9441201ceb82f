// The program's texts on a POSIX host: the message table is compiled in from
// res/strings.rc (the build turns it into message_table.inc), there is no
// desktop for a box.
#include "platform/system_messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wexlar {

namespace {

struct TableRow {
  int id;
  const char* text;
};

constexpr TableRow kMessages[] = {
#include "message_table.inc"
};

}  // namespace

std::string tableMessage(int id) {
  for (const TableRow& row : kMessages) {
    if (row.id == id) return row.text;
  }
  return {};
}

std::string systemErrorText(long code) {
  return std::strerror(code == -1 ? errno : static_cast<int>(code));
}

void showErrorBox(HWND__*, std::string_view text, std::string_view caption) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
}

}  // namespace wexlar
