// A pipe gives what it holds now; a file (input redirected from one) the
// rest of it; a console or another character device nothing, since any read
// of it could wait for a person. A pipe that cannot be looked into is read by
// a pump thread instead.
#include "builtins/script_input.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "builtins/child_stdio.h"
#include "builtins/input_pump.h"

namespace wexlar {

namespace {

InputRead fromFile(HANDLE file, bool peek) {
  LARGE_INTEGER size{};
  LARGE_INTEGER position{};
  if (!GetFileSizeEx(file, &size) || !SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT))
    return {{}, true};
  const int64_t left = size.QuadPart - position.QuadPart;
  if (left <= 0) return {{}, true};
  InputRead read;
  read.data.resize(static_cast<std::size_t>(std::min<int64_t>(left, static_cast<int64_t>(kReadLimit))));
  DWORD got = 0;
  if (!ReadFile(file, read.data.data(), static_cast<DWORD>(read.data.size()), &got, nullptr)) got = 0;
  read.data.resize(got);
  read.ended = got == 0;
  if (peek) SetFilePointerEx(file, position, nullptr, FILE_BEGIN);
  return read;
}

InputRead fromPump(HANDLE pipe, bool peek) {
  static InputPump pump;
  if (!pump.started() && !pump.start(pipe, kReadLimit)) return {};
  InputRead read;
  read.data = pump.take(peek, kReadLimit, read.ended);
  return read;
}

}  // namespace

InputRead readScriptInput(bool peek) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return {{}, true};
  switch (GetFileType(input)) {
    case FILE_TYPE_DISK: return fromFile(input, peek);
    case FILE_TYPE_PIPE: {
      PipeRead read = readAvailable(input, peek);
      if (read.cannotPeek) return fromPump(input, peek);
      return {std::move(read.data), read.ended};
    }
    default: return {};
  }
}

}  // namespace wexlar
