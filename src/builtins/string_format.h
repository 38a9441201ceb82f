#pragma once
// The printf-style formatter behind StringFormat. It never hands script text to
// the C library as a format: it parses each conversion itself, accepts only
// plain flags, width, precision and the conversion letters below, and formats
// exactly one value per conversion. Every piece is capped at kMaxFormatPiece
// bytes, so a huge width or precision cannot allocate without bound.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// Longest formatted piece (the piece buffer is 64 KiB including its NUL). Widths
// and precisions are clamped to it; a longer piece is cut to it.
inline constexpr int kMaxFormatPiece = 65535;

// Most values one StringFormat call uses.
inline constexpr std::size_t kMaxFormatValues = 32;

// One parsed conversion: %[flags][width][.precision]letter.
struct FormatConversion {
  bool leftAlign = false;  // '-'
  bool plusSign = false;   // '+'
  bool spaceSign = false;  // ' '
  bool alternate = false;  // '#'
  bool zeroPad = false;    // '0'
  int width = 0;
  int precision = -1;      // -1: none given
  char letter = 'd';       // one of d i o u x X e E f g G s
};

// Which conversion of a value a conversion letter asks for.
enum class ConversionKind { Integer, Floating, Text };

// True for the letters that end a conversion: d i o u x X e E f g G s.
bool isConversionLetter(char c);
ConversionKind conversionKind(char letter);

// Parses the span from '%' through its conversion letter. Anything beyond plain
// flags, width digits and one '.' with precision digits (length modifiers, '*',
// a second '.', flags after the width) gives nullopt.
std::optional<FormatConversion> parseConversion(std::string_view span);

// Append one formatted value, cut to kMaxFormatPiece bytes.
void appendFormattedInt(std::string& out, const FormatConversion& conversion, std::int32_t value);
void appendFormattedDouble(std::string& out, const FormatConversion& conversion, double value);
void appendFormattedText(std::string& out, const FormatConversion& conversion, std::string_view value);

// Runs a whole format text. appendValue(out, conversion, index) appends value `index`
// formatted by `conversion` (with appendFormatted…). Escapes: %% and \% give '%',
// \n \r \t give LF, CR, TAB; any other backslash stands for itself. A
// conversion with no value left ends the output there. A span that is not an
// accepted conversion is copied as it stands and uses up its value; a '%' with
// no conversion letter after it is copied with the rest of the format.
template <typename AppendValue>
std::string formatWithValues(std::string_view format, std::size_t valueCount,
                             AppendValue&& appendValue) {
  if (valueCount > kMaxFormatValues) valueCount = kMaxFormatValues;
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t nextValue = 0;
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    const std::size_t special = format.find_first_of("%\\", i);
    if (special == std::string_view::npos) {
      out.append(format.substr(i));
      break;
    }
    out.append(format.substr(i, special - i));
    i = special;
    const char next = i + 1 < n ? format[i + 1] : '\0';
    if (format[i] == '\\') {
      switch (next) {
        case 'n': out.push_back('\n'); i += 2; continue;
        case 'r': out.push_back('\r'); i += 2; continue;
        case 't': out.push_back('\t'); i += 2; continue;
        case '%': out.push_back('%'); i += 2; continue;
        default: out.push_back('\\'); ++i; continue;
      }
    }
    if (next == '%') {
      out.push_back('%');
      i += 2;
      continue;
    }
    if (nextValue >= valueCount) break;  // no value left: the output ends here
    std::size_t end = i + 1;
    while (end < n && !isConversionLetter(format[end])) ++end;
    if (end >= n) {
      out.append(format.substr(i));
      break;
    }
    const std::string_view span = format.substr(i, end - i + 1);
    if (const auto conversion = parseConversion(span)) {
      appendValue(out, *conversion, nextValue);
    } else {
      out.append(span);
    }
    ++nextValue;
    i = end + 1;
  }
  return out;
}

}  // namespace wexlar
