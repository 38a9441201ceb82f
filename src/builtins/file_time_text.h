#pragma once
// The date-time texts of FileSetTime and FileGetTime: YYYYMMDDhhmmss.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// Year, month, day, hour, minute, second.
struct CivilTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Reads the compact text: the 4-digit year, then month, day, hour, minute
// and second while two characters remain for each, each read as a decimal
// number (its leading digits). Fields not given keep `fallback`'s. A text of
// fewer than 4 characters gives nullopt; the empty text is the caller's.
std::optional<CivilTime> parseTimeText(std::string_view text, const CivilTime& fallback);

// "YYYYMMDDhhmmss".
std::string formatTimeText(const CivilTime& time);
// The six fields as texts: the year as "%4d", the others as "%02d".
std::array<std::string, 6> timeFieldTexts(const CivilTime& time);

}  // namespace wexlar
