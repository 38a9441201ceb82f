// Secrets sealed with the system's in-memory protection for this process
// (CryptProtectMemory), so a memory dump or a swapped page shows no clear text.
#include "platform/protected_secret.h"

#include <windows.h>
#include <dpapi.h>

#include <cstring>

namespace wexlar {

namespace {

void wipe(std::vector<char>& bytes) noexcept {
  if (!bytes.empty()) SecureZeroMemory(bytes.data(), bytes.size());
}

}  // namespace

ClearSecret::~ClearSecret() { wipe(bytes_); }

void ProtectedSecret::assign(std::string_view text) {
  clear();
  if (text.empty()) return;
  const std::size_t blocks = (text.size() + CRYPTPROTECTMEMORY_BLOCK_SIZE - 1) / CRYPTPROTECTMEMORY_BLOCK_SIZE;
  sealed_.assign(blocks * CRYPTPROTECTMEMORY_BLOCK_SIZE, '\0');
  std::memcpy(sealed_.data(), text.data(), text.size());
  length_ = text.size();
  if (!CryptProtectMemory(sealed_.data(), static_cast<DWORD>(sealed_.size()), CRYPTPROTECTMEMORY_SAME_PROCESS))
    clear();  // never keep it readable: a secret that cannot be sealed is dropped
}

void ProtectedSecret::clear() noexcept {
  wipe(sealed_);
  sealed_.clear();
  length_ = 0;
}

ClearSecret ProtectedSecret::reveal() const {
  ClearSecret clearText(sealed_.size());
  if (sealed_.empty()) return clearText;
  std::memcpy(clearText.data(), sealed_.data(), sealed_.size());
  if (CryptUnprotectMemory(clearText.data(), static_cast<DWORD>(sealed_.size()), CRYPTPROTECTMEMORY_SAME_PROCESS)) {
    clearText.data()[length_] = '\0';
    clearText.setSize(length_);
  } else {
    SecureZeroMemory(clearText.data(), sealed_.size());
  }
  return clearText;
}

}  // namespace wexlar
