// The file I/O built-ins: FileOpen and FileClose over the engine's numbered
// handles, and the reads and writes that take either a handle or a file name
// (a name is opened and closed around the one call). Reading line n by name
// or by handle continues from where the previous read of line n - 1 left
// off, so reading a file line by line in a loop does not read it again from
// the start each time.
#include <windows.h>

#include <algorithm>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/file_system_paths.h"
#include "builtins/file_handle_table.h"
#include "platform/ascii.h"
#include "platform/file_stream.h"

namespace wexlar {

namespace {

// The stream one read or write works on: the handle's, or one opened by
// name for this call only.
struct FileTarget {
  FileStream byName;
  OpenFileSlot* slot = nullptr;
  FileStream& stream() { return slot ? slot->stream : byName; }
};

enum class Resolved { Ready, Failed, ScriptError };

// Resolves a read's file argument: a name is opened for reading; a handle
// must name an open file of mode 0. Failures set @error 1.
Resolved resolveForReading(BuiltinCall& call, FileTarget& target) {
  const Variant& file = call.args[0];
  if (file.isString()) {
    if (target.byName.open(file.c_str(), FileAccess::Read)) return Resolved::Ready;
    call.setError(1);
    return Resolved::Failed;
  }
  const int32_t handle = file.toInt32();
  if (handle < 0) {
    call.setError(1);
    return Resolved::Failed;
  }
  target.slot = call.familyState<FileHandleTable>().file(handle);
  if (!target.slot) {
    call.scriptError(ScriptError::InvalidFileHandle);
    return Resolved::ScriptError;
  }
  if (target.slot->mode != 0) {
    call.setError(1);
    return Resolved::Failed;
  }
  return Resolved::Ready;
}

int fileOpen(BuiltinCall& call) {
  FileHandleTable& files = call.familyState<FileHandleTable>();
  if (files.full()) return call.scriptError(ScriptError::TooManyOpenFiles);
  const int32_t mode = call.args[1].toInt32();
  if (mode < 0 || mode > 2) return call.returnInt(-1);
  static constexpr FileAccess kAccess[] = {FileAccess::Read, FileAccess::Append, FileAccess::Write};
  OpenFileSlot slot;
  slot.mode = mode;
  if (!slot.stream.open(call.args[0].c_str(), kAccess[mode])) return call.returnInt(-1);
  call.result.setInt32(files.add(std::move(slot)));
  return 0;
}

// 0 when data written through the handle could not all be written.
int fileClose(BuiltinCall& call) {
  const int32_t handle = call.args[0].toInt32();
  if (handle < 0) return 0;
  OpenFileSlot* file = call.familyState<FileHandleTable>().file(handle);
  const bool flushed = !file || file->stream.flush();
  if (!call.familyState<FileHandleTable>().close(handle)) return call.scriptError(ScriptError::InvalidFileHandle);
  if (!flushed) call.result.setInt32(0);
  return 0;
}

// The bytes read become a string that ends at the first zero byte.
void setReadText(Variant& result, const std::string& bytes) {
  const std::size_t zero = bytes.find('\0');
  result.setString(std::string_view(bytes).substr(0, zero));
}

int fileRead(BuiltinCall& call) {
  call.result.setString("");
  FileTarget target;
  const Resolved resolved = resolveForReading(call, target);
  if (resolved != Resolved::Ready) return resolved == Resolved::ScriptError ? 1 : 0;
  const int32_t count = call.args[1].toInt32();
  if (count < 1) {
    call.setError(-1);
    return 0;
  }
  std::string bytes;
  if (target.stream().read(static_cast<std::size_t>(count), bytes) == 0) {
    call.setError(-1);
    return 0;
  }
  if (target.slot) target.slot->lineNumber = -1;
  setReadText(call.result, bytes);
  return 0;
}

// Creation time, size and write time of an open file, to tell whether a
// line position remembered for its name still holds. (The volume serial
// number and file index would name the file more surely, but asking for the
// volume's costs a round trip to a driver on some systems, dearer than the
// read itself; a file replaced at the same path gets a new creation time.)
bool describe(HANDLE file, LinePositionMemo& memo) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || !GetFileTime(file, &memo.created, nullptr, &memo.written)) return false;
  memo.size = size.QuadPart;
  return true;
}

bool sameFileState(const LinePositionMemo& a, const LinePositionMemo& b) {
  return a.size == b.size && CompareFileTime(&a.created, &b.created) == 0 &&
         CompareFileTime(&a.written, &b.written) == 0;
}

// Reads lines up to line `wanted` into `line`; `current` is the number of
// the line just before the stream's position. False when the file ends
// first.
bool readUpTo(FileStream& stream, int64_t& current, int64_t wanted, std::string& line) {
  while (current < wanted) {
    if (!stream.readLine(line)) return false;
    ++current;
  }
  return true;
}

int fileReadLine(BuiltinCall& call) {
  call.result.setString("");
  FileTarget target;
  const Resolved resolved = resolveForReading(call, target);
  if (resolved != Resolved::Ready) return resolved == Resolved::ScriptError ? 1 : 0;
  FileStream& stream = target.stream();
  std::string line;
  if (!call.args.has(1)) {
    // By name this is always the first line.
    if (!stream.readLine(line)) {
      call.setError(-1);
      return 0;
    }
    if (target.slot && target.slot->lineNumber >= 0) ++target.slot->lineNumber;
    call.result.setString(line);
    return 0;
  }
  const int64_t wanted = call.args[1].toInt32();
  int64_t current = 0;
  bool found = false;
  if (target.slot) {
    // A handle already past line wanted - 1 (and not past line wanted) goes on from there.
    if (target.slot->lineNumber < 0 || target.slot->lineNumber >= wanted) stream.seek(0);
    else current = target.slot->lineNumber;
    found = readUpTo(stream, current, wanted, line);
    target.slot->lineNumber = found ? std::max<int64_t>(wanted, 0) : -1;
  } else {
    LinePositionMemo now;
    LinePositionMemo& memo = call.familyState<FileHandleTable>().lineMemo;
    now.path = fullPathOf(call.args[0].toText());
    const bool known = describe(stream.handle(), now) && !now.path.empty();
    if (known && equalsNoCase(now.path, memo.path) && sameFileState(now, memo) && memo.lineNumber < wanted &&
        stream.seek(memo.offset)) {
      current = memo.lineNumber;
    }
    found = readUpTo(stream, current, wanted, line);
    if (known && found && wanted > 0) {
      now.lineNumber = wanted;
      now.offset = stream.position();
      memo = std::move(now);
    }
  }
  if (!found || wanted < 1) {
    call.setError(-1);
    return 0;
  }
  call.result.setString(line);
  return 0;
}

// FileWrite and FileWriteLine: a name is opened for appending (created when
// missing), after what the handles hold has gone out; a handle must name a
// file opened for writing, whose stream gathers the text (see
// FileHandleTable::flushWrites). The text, and the line end, go out in one
// write that lands whole or not at all.
template <bool kLine>
int fileWrite(BuiltinCall& call) {
  FileTarget target;
  const Variant& file = call.args[0];
  if (file.isString()) {
    call.familyStates().flushWrites();
    if (!target.byName.open(file.c_str(), FileAccess::Append)) return call.returnInt(0);
  } else {
    target.slot = call.familyState<FileHandleTable>().file(file.toInt32());
    if (!target.slot) return call.scriptError(ScriptError::InvalidFileHandle);
    if (target.slot->mode == 0) return call.returnInt(0);
  }
  const std::string_view text = call.args[1].toText();
  bool written = false;
  if (kLine && (text.empty() || (text.back() != '\r' && text.back() != '\n'))) {
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text).append("\r\n");
    written = target.stream().write(line);
  } else {
    written = target.stream().write(text);
  }
  if (target.slot) call.familyStates().markPendingWrites();
  else written = target.byName.flush() && written;
  call.result.setInt32(written ? 1 : 0);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"FILEOPEN", &fileOpen},
    {"FILECLOSE", &fileClose},
    {"FILEREAD", &fileRead},
    {"FILEREADLINE", &fileReadLine},
    {"FILEWRITE", &fileWrite<false>, BuiltinFlags::KeepsWritesPending},
    {"FILEWRITELINE", &fileWrite<true>, BuiltinFlags::KeepsWritesPending},
};

}  // namespace

std::span<const BuiltinDeclaration> fileIoBuiltins() { return kDeclarations; }

}  // namespace wexlar
