#pragma once
// The script's own standard input, read without waiting (ConsoleRead): what
// a pipe holds now, the rest of a file, nothing from a console.
#include <string>

namespace wexlar {

struct InputRead {
  std::string data;
  bool ended = false;  // the input is over (or there is none) and nothing is left
};

// With `peek` the data is left to be read again.
InputRead readScriptInput(bool peek);

}  // namespace wexlar
