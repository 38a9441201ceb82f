#pragma once
// The script's numbered file handles: 64 slots shared by open files and file
// searches. A handle is the number of its slot; new handles take the lowest
// empty slot. Every slot owns what it holds, so closing a slot or destroying
// the table closes the file or ends the search.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/family_state.h"
#include "platform/file_stream.h"
#include "platform/kernel_handles.h"

namespace wexlar {

// A file opened by FileOpen. `lineNumber` is the number of the last line
// read when the position is known to be just after it (0 at the start), -1
// otherwise; it lets a read of line n continue from line n - 1 instead of
// reading the file again from its start.
struct OpenFileSlot {
  FileStream stream;
  int32_t mode = 0;  // 0 read, 1 append, 2 write
  int64_t lineNumber = 0;
};

// A search started by FileFindFirstFile; the first name found is handed out
// by the first FileFindNextFile.
struct FileSearchSlot {
  UniqueFindHandle search;
  std::optional<std::string> pendingName;
};

// Where FileReadLine(name, n) left a file: the position after line n, valid
// while the file at that path keeps its creation time, size and write time.
struct LinePositionMemo {
  std::string path;
  int64_t size = 0;
  FILETIME created{}, written{};
  int64_t lineNumber = 0;
  int64_t offset = 0;
};

class FileHandleTable {
 public:
  static constexpr FamilyStateSlot kSlot = FamilyStateSlot::Files;
  static constexpr int32_t kSlots = 64;
  using Slot = std::variant<std::monostate, OpenFileSlot, FileSearchSlot>;

  bool full() const noexcept { return count_ == kSlots; }
  int32_t count() const noexcept { return count_; }
  // Puts `content` into the lowest empty slot; -1 when all are taken.
  int32_t add(Slot&& content);
  // The open file or search in slot `handle`, or nullptr when the handle is
  // outside the table or its slot holds something else.
  OpenFileSlot* file(int32_t handle) noexcept { return slotAs<OpenFileSlot>(handle); }
  FileSearchSlot* fileSearch(int32_t handle) noexcept { return slotAs<FileSearchSlot>(handle); }
  // Closes slot `handle`; false when it is outside the table or empty.
  bool close(int32_t handle) noexcept;

  // Flushes every handle's writes (a failure stays with its stream). Writes
  // through handles gather in their streams until the engine has them
  // flushed (FamilyStates::flushWrites): before any built-in that may look
  // at files or let another program look, so what the script wrote is in its
  // files whenever anyone can see them.
  void flushWrites() noexcept;

  LinePositionMemo lineMemo;

 private:
  template <class T>
  T* slotAs(int32_t handle) noexcept {
    return (handle >= 0 && handle < kSlots) ? std::get_if<T>(&slots_[static_cast<std::size_t>(handle)]) : nullptr;
  }

  std::array<Slot, kSlots> slots_{};
  int32_t count_ = 0;
};

}  // namespace wexlar
