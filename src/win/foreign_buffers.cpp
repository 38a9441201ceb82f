/*
 * Keeps a fixed table of slots, each pairing an open handle to another process with a buffer
 * committed in that process's memory. acquire fills the first empty slot by opening the window's
 * owning process and committing the buffer there. write, read and the 32-bit check find their slot
 * by the buffer's address and use its handle. release frees the memory and empties the slot, and
 * the destructor releases whatever remains.
 */
#include "win/foreign_buffers.h"

namespace wexlar {

namespace {

constexpr DWORD kProcessAccess =
    PROCESS_QUERY_INFORMATION | PROCESS_VM_WRITE | PROCESS_VM_READ | PROCESS_VM_OPERATION;

}  // namespace

ForeignBuffers::~ForeignBuffers() {
  for (Slot& slot : slots_) release(slot.address);
}

std::uintptr_t ForeignBuffers::acquire(std::size_t size, HWND window) {
  // find(0) answers the first free slot, since an empty slot's address is 0; with all 16 taken
  // there is none.
  Slot* slot = find(0);
  if (!slot || size == 0) return 0;
  DWORD processId = 0;
  if (!GetWindowThreadProcessId(window, &processId) || processId == 0) return 0;
  UniqueHandle process(OpenProcess(kProcessAccess, FALSE, processId));
  if (!process) return 0;
  void* memory = VirtualAllocEx(process.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (!memory) return 0;
  // The handle stays in the slot because later calls reach the process only through it, looked up
  // by address.
  slot->process = std::move(process);
  slot->address = reinterpret_cast<std::uintptr_t>(memory);
  return slot->address;
}

void ForeignBuffers::release(std::uintptr_t address) noexcept {
  // The 0 check matters: find(0) would answer a free slot with an empty handle.
  Slot* slot = address ? find(address) : nullptr;
  if (!slot) return;
  VirtualFreeEx(slot->process.get(), reinterpret_cast<void*>(address), 0, MEM_RELEASE);
  slot->process.reset();
  slot->address = 0;
}

bool ForeignBuffers::write(const void* source, std::uintptr_t address, std::size_t size) noexcept {
  const Slot* slot = address ? find(address) : nullptr;
  return slot && WriteProcessMemory(slot->process.get(), reinterpret_cast<void*>(address), source, size, nullptr);
}

bool ForeignBuffers::read(std::uintptr_t address, void* destination, std::size_t size) noexcept {
  const Slot* slot = address ? find(address) : nullptr;
  return slot &&
         ReadProcessMemory(slot->process.get(), reinterpret_cast<const void*>(address), destination, size, nullptr);
}

bool ForeignBuffers::holdsThirtyTwoBitProcess(std::uintptr_t address) const noexcept {
  const Slot* slot = address ? find(address) : nullptr;
  BOOL wow64 = FALSE;
  return slot && IsWow64Process(slot->process.get(), &wow64) && wow64;
}

std::size_t ForeignBuffers::slotsInUse() const noexcept {
  std::size_t count = 0;
  for (const Slot& slot : slots_) count += slot.address != 0;
  return count;
}

const ForeignBuffers::Slot* ForeignBuffers::find(std::uintptr_t address) const noexcept {
  for (const Slot& slot : slots_)
    if (slot.address == address) return &slot;
  return nullptr;
}

ForeignBuffers::Slot* ForeignBuffers::find(std::uintptr_t address) noexcept {
  // Reuses the const search; the cast is sound because this object is not const.
  return const_cast<Slot*>(static_cast<const ForeignBuffers*>(this)->find(address));
}

ForeignBuffers& foreignBuffers() noexcept {
  // Built on first use; its destructor frees leftover buffers when static objects are destroyed.
  static ForeignBuffers buffers;
  return buffers;
}

}  // namespace wexlar
