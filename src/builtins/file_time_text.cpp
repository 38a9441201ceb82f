// Date-time text of the file time built-ins.
#include "builtins/file_time_text.h"

#include <cstdio>

#include "core/leading_digits.h"

namespace wexlar {

std::optional<CivilTime> parseTimeText(std::string_view text, const CivilTime& fallback) {
  // Anything shorter than a year is refused outright.
  if (text.size() < 4) return std::nullopt;
  CivilTime time = fallback;
  time.year = leadingDigitsValue(text.substr(0, 4));
  int* const later[] = {&time.month, &time.day, &time.hour, &time.minute, &time.second};
  std::size_t at = 4;
  for (int* field : later) {
    // The loop stops at the first field lacking two characters: 7 characters set the year and the
    // month, and the odd last character is ignored.
    if (text.size() - at < 2) break;
    *field = leadingDigitsValue(text.substr(at, 2));
    at += 2;
  }
  return time;
}

std::string formatTimeText(const CivilTime& t) {
  char text[64];
  // %4d pads with spaces, not zeros: the year 5 gives "   5". Out-of-range fields make the text
  // longer.
  std::snprintf(text, sizeof text, "%4d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

std::array<std::string, 6> timeFieldTexts(const CivilTime& t) {
  std::array<std::string, 6> fields;
  const int values[] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    char text[16];
    // The year follows the same spacing rule as formatTimeText.
    std::snprintf(text, sizeof text, i == 0 ? "%4d" : "%02d", values[i]);
    fields[i] = text;
  }
  return fields;
}

}  // namespace wexlar
