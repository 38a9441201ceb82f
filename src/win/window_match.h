#pragma once
// The rules that decide whether a window's title, class or child texts match
// a script's title, text and control arguments. Plain text work with no
// window-system calls, so every rule is testable on its own.
#include <cstdint>
#include <string_view>

namespace wexlar {

// What a title argument names in the advanced title mode (4); in modes 1 to 3
// every title is ordinary.
enum class TitleForm : uint8_t {
  Ordinary,   // matched against each window (title or "classname=")
  LastFound,  // "" or "last": the last-found window
  Active,     // "active": the foreground window
  Handle,     // "handle=HEX": the window with that handle
};

struct SpecialTitle {
  TitleForm form = TitleForm::Ordinary;
  uint64_t handle = 0;  // for TitleForm::Handle: the parsed value (0 when malformed)
};

// The special forms are recognised in any letter case, in mode 4 only.
SpecialTitle classifyTitle(std::string_view title, int32_t titleMatchMode) noexcept;

// "handle=" followed by up to 16 hexadecimal digits: the value, else 0.
// Shared by the window and the control lookups.
bool startsWithHandlePrefix(std::string_view text) noexcept;
uint64_t handleAfterPrefix(std::string_view text) noexcept;

// How one title argument is compared with each candidate window.
class TitlePattern {
 public:
  TitlePattern(std::string_view title, int32_t titleMatchMode) noexcept;

  // True when the candidate's class name, not its title, decides ("classname=").
  bool comparesClassName() const noexcept { return kind_ == Kind::ClassName; }
  // Applies to the title, or to the class name when comparesClassName().
  bool matches(std::string_view candidate) const noexcept;

 private:
  enum class Kind : uint8_t { Prefix, Substring, Exact, ClassName };
  Kind kind_;
  std::string_view wanted_;
};

// A child's text passes the text rule when it is not empty and holds `wanted`.
bool childTextMatches(std::string_view childText, std::string_view wanted) noexcept;

// The class-and-instance rule for a control identifier such as "Edit2": each
// descendant whose class name begins `identifier` counts one instance; the
// descendant matches when its class name followed by its instance number
// spells the identifier exactly.
class ClassInstanceMatcher {
 public:
  explicit ClassInstanceMatcher(std::string_view identifier) noexcept : identifier_(identifier) {}
  // Feed descendants in enumeration order; true for the one that matches.
  bool next(std::string_view className) noexcept;

 private:
  std::string_view identifier_;
  uint32_t instances_ = 0;
};

}  // namespace wexlar
