// Slot bookkeeping of the script's file handles.
#include "builtins/file_handle_table.h"

namespace wexlar {

int32_t FileHandleTable::add(Slot&& content) {
  // A scan from slot 0 yields the lowest free number, so a closed handle's number is reused first.
  for (int32_t i = 0; i < kSlots; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (std::holds_alternative<std::monostate>(slot)) {
      slot = std::move(content);
      ++count_;
      return i;
    }
  }
  return -1;
}

bool FileHandleTable::close(int32_t handle) noexcept {
  if (handle < 0 || handle >= kSlots) return false;
  Slot& slot = slots_[static_cast<std::size_t>(handle)];
  // An empty slot returns false and leaves count_ alone, so closing a handle twice cannot push the
  // count below the filled slots.
  if (std::holds_alternative<std::monostate>(slot)) return false;
  slot = std::monostate{};
  --count_;
  return true;
}

void FileHandleTable::flushWrites() noexcept {
  for (Slot& slot : slots_) {
    // Search slots are skipped; only open files have streams.
    if (OpenFileSlot* file = std::get_if<OpenFileSlot>(&slot)) file->stream.flush();
  }
}

}  // namespace wexlar
