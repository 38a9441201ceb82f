#pragma once
// Finds the FileInstall calls of a script whose source argument is a literal
// text: those files are what the packer puts into the archive.
#include <string>
#include <vector>
#include "script/script_includes.h"

namespace wexlar::pack {

struct FileInstallCall {
  std::string source;  // the literal's value, exactly as the script will pass it
  LineSource origin;
};

struct FileInstallScan {
  std::vector<FileInstallCall> literal;
  std::vector<LineSource> nonLiteral;  // calls whose source is computed at run time
};

FileInstallScan findFileInstallCalls(const std::vector<LogicalLine>& lines);

// The value of a string literal starting at `text[pos]` (a ' or " quote; the
// quote doubled stands for itself). Sets `pos` after the closing quote; false
// when the literal is not closed.
bool readStringLiteral(std::string_view text, std::size_t& pos, std::string& value);

}  // namespace wexlar::pack
