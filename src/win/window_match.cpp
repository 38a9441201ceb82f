/*
 * Holds the text rules the window search applies. These rules sort a title argument into its
 * special forms, compare a title or class name according to the match mode, test child texts, and
 * count class instances for ClassNN identifiers. Only ClassInstanceMatcher keeps state between
 * calls: its count grows with each call to next. It must therefore be fed descendants in
 * enumeration order, and each lookup needs a fresh matcher.
 */
#include "win/window_match.h"

#include <charconv>

#include "core/hex.h"
#include "platform/ascii.h"

namespace wexlar {

namespace {

constexpr std::string_view kHandlePrefix = "handle=";
constexpr std::string_view kClassNamePrefix = "classname=";

}  // namespace

bool startsWithHandlePrefix(std::string_view text) noexcept {
  return startsWithNoCase(text, kHandlePrefix);
}

uint64_t handleAfterPrefix(std::string_view text) noexcept {
  uint64_t value = 0;
  parseHex64(text.substr(kHandlePrefix.size()), value);
  return value;
}

SpecialTitle classifyTitle(std::string_view title, int32_t titleMatchMode) noexcept {
  // In modes other than 4, the default SpecialTitle is Ordinary.
  if (titleMatchMode != 4) return {};
  // The empty title is grouped with "last".
  if (title.empty() || equalsNoCase(title, "last")) return {TitleForm::LastFound, 0};
  if (equalsNoCase(title, "active")) return {TitleForm::Active, 0};
  // For example, "handle=1A2B" gives Handle with the value 0x1A2B.
  if (startsWithHandlePrefix(title)) return {TitleForm::Handle, handleAfterPrefix(title)};
  return {};
}

TitlePattern::TitlePattern(std::string_view title, int32_t titleMatchMode) noexcept
    : kind_(Kind::Prefix), wanted_(title) {
  // Mode 1 and any unknown mode keep Prefix. In mode 4, a title without "classname=" also stays a
  // prefix match.
  switch (titleMatchMode) {
    case 2: kind_ = Kind::Substring; break;
    case 3: kind_ = Kind::Exact; break;
    case 4:
      if (startsWithNoCase(title, kClassNamePrefix)) {
        kind_ = Kind::ClassName;
        // wanted_ is a view into the caller's title, so that text must outlive the pattern.
        wanted_ = title.substr(kClassNamePrefix.size());
      }
      break;
    default: break;
  }
}

bool TitlePattern::matches(std::string_view candidate) const noexcept {
  switch (kind_) {
    // Every comparison here is case-sensitive.
    case Kind::Prefix: return candidate.starts_with(wanted_);
    case Kind::Substring: return candidate.find(wanted_) != std::string_view::npos;
    case Kind::Exact:
    case Kind::ClassName: return candidate == wanted_;
  }
  return false;
}

bool childTextMatches(std::string_view childText, std::string_view wanted) noexcept {
  // An empty child text never passes, even when wanted is empty.
  return !childText.empty() && childText.find(wanted) != std::string_view::npos;
}

bool ClassInstanceMatcher::next(std::string_view className) noexcept {
  // Class names that do not begin the identifier are not counted.
  if (!identifier_.starts_with(className)) return false;
  ++instances_;
  // The identifier must be the class name followed by exactly this count.
  const std::string_view number = identifier_.substr(className.size());
  char digits[16];
  // Sixteen characters hold any uint32_t. Example with identifier "Edit2": the first "Edit" counts
  // 1 and "2"≠"1"; the second counts 2 and matches.
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, instances_);
  return ec == std::errc() && number == std::string_view(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace wexlar
