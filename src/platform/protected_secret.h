#pragma once
// A secret (a proxy password) kept encrypted in this process's memory and
// wiped when replaced or dropped. Its clear text exists only inside a
// ClearSecret for as long as a call needs it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace wexlar {

// The clear text of a secret; its buffer is wiped when it goes.
class ClearSecret {
 public:
  explicit ClearSecret(std::size_t capacity) : bytes_(capacity + 1, '\0') {}
  ~ClearSecret();
  ClearSecret(ClearSecret&&) noexcept = default;
  ClearSecret(const ClearSecret&) = delete;
  ClearSecret& operator=(const ClearSecret&) = delete;

  char* data() noexcept { return bytes_.data(); }
  // NUL-terminated.
  const char* c_str() const noexcept { return bytes_.data(); }
  std::size_t size() const noexcept { return length_; }
  void setSize(std::size_t length) noexcept { length_ = length; }

 private:
  std::vector<char> bytes_;
  std::size_t length_ = 0;
};

class ProtectedSecret {
 public:
  ProtectedSecret() = default;
  ~ProtectedSecret() { clear(); }
  ProtectedSecret(const ProtectedSecret&) = delete;
  ProtectedSecret& operator=(const ProtectedSecret&) = delete;

  void assign(std::string_view text);
  void clear() noexcept;
  bool empty() const noexcept { return length_ == 0; }
  ClearSecret reveal() const;

 private:
  std::vector<char> sealed_;  // a whole number of encryption blocks
  std::size_t length_ = 0;
};

}  // namespace wexlar
