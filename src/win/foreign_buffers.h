#pragma once
// Buffers inside another program's memory, for control messages whose
// pointer the control's own program reads or writes (list-view item records
// and texts, status-bar texts): a pointer into the interpreter's memory means
// nothing there. At most 16 exist at once; each is held by a ForeignBuffer,
// which gives it back when it goes, so no slot outlives the call that took it.
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/kernel_handles.h"

namespace wexlar {

class ForeignBuffers {
 public:
  static constexpr std::size_t kSlotCount = 16;

  ForeignBuffers() = default;
  ~ForeignBuffers();
  ForeignBuffers(const ForeignBuffers&) = delete;
  ForeignBuffers& operator=(const ForeignBuffers&) = delete;

  // A committed read-write buffer of `size` bytes in the process that owns
  // `window`, as that process addresses it; 0 when every slot is in use or
  // the system refuses.
  std::uintptr_t acquire(std::size_t size, HWND window);
  // Frees the buffer at `address`; an address not held (0 included) is ignored.
  void release(std::uintptr_t address) noexcept;
  // Copy into / out of a held buffer; false for an unknown address or when the
  // copy failed.
  bool write(const void* source, std::uintptr_t address, std::size_t size) noexcept;
  bool read(std::uintptr_t address, void* destination, std::size_t size) noexcept;
  // True when the buffer's process runs as a 32-bit program (WOW64), so the
  // records written into it take the 32-bit layout.
  bool holdsThirtyTwoBitProcess(std::uintptr_t address) const noexcept;

  std::size_t slotsInUse() const noexcept;

 private:
  struct Slot {
    UniqueHandle process;
    std::uintptr_t address = 0;
  };
  const Slot* find(std::uintptr_t address) const noexcept;
  Slot* find(std::uintptr_t address) noexcept;

  std::array<Slot, kSlotCount> slots_;
};

// The process-wide buffers the control built-ins use.
ForeignBuffers& foreignBuffers() noexcept;

// One buffer held for as long as this object lives.
class ForeignBuffer {
 public:
  ForeignBuffer(ForeignBuffers& owner, std::size_t size, HWND window)
      : owner_(owner), address_(owner.acquire(size, window)), size_(size) {}
  ~ForeignBuffer() { owner_.release(address_); }
  ForeignBuffer(const ForeignBuffer&) = delete;
  ForeignBuffer& operator=(const ForeignBuffer&) = delete;

  explicit operator bool() const noexcept { return address_ != 0; }
  std::uintptr_t address() const noexcept { return address_; }
  std::size_t size() const noexcept { return size_; }
  // The address as a message's LPARAM.
  LPARAM param() const noexcept { return static_cast<LPARAM>(address_); }
  bool write(const void* source, std::size_t size) noexcept { return owner_.write(source, address_, size); }
  bool read(void* destination, std::size_t size) noexcept { return owner_.read(address_, destination, size); }
  bool thirtyTwoBit() const noexcept { return owner_.holdsThirtyTwoBitProcess(address_); }

 private:
  ForeignBuffers& owner_;
  std::uintptr_t address_;
  std::size_t size_;
};

}  // namespace wexlar
