// Conversions of the StringFormat formatter: integers, doubles and texts are
// written here without the C runtime (no locale, no script-controlled format
// string), and every piece stays within kMaxFormatPiece bytes.
#include "builtins/string_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/ascii.h"

namespace wexlar {

namespace {

// Adds one more decimal digit: 6553 and '6' give 65536, which is clamped to 65535.
int clampedDigitsValue(int current, char digit) {
  const int next = current * 10 + (digit - '0');
  return std::min(next, kMaxFormatPiece);  // never grows past the cap, so never overflows
}

// Appends up to the piece cap: sign/prefix, zeros, body, with width padding.
// zeroPadAllowed says whether the '0' flag may pad this piece with zeros.
void appendPiece(std::string& out, const FormatConversion& conversion, std::string_view prefix,
                 std::size_t zeros, std::string_view body, bool zeroPadAllowed) {
  // content counts everything except padding; width can only add padding and never cuts.
  const std::size_t content = prefix.size() + zeros + body.size();
  const std::size_t width = static_cast<std::size_t>(conversion.width);
  const std::size_t padding = width > content ? width - content : 0;
  // Every write goes through put or fill, and both draw on one budget, so the piece never passes
  // kMaxFormatPiece however large the width or the zero count.
  std::size_t budget = kMaxFormatPiece;
  auto put = [&](std::string_view text) {
    const std::size_t take = std::min(text.size(), budget);
    out.append(text.substr(0, take));
    budget -= take;
  };
  auto fill = [&](std::size_t count, char c) {
    const std::size_t take = std::min(count, budget);
    out.append(take, c);
    budget -= take;
  };
  // With width 6, prefix "-" and body "42": left alignment gives "-42   ", zero padding gives
  // "-00042", and the default gives "   -42".
  if (conversion.leftAlign) {
    put(prefix);
    fill(zeros, '0');
    put(body);
    fill(padding, ' ');
  } else if (conversion.zeroPad && zeroPadAllowed) {
    put(prefix);
    fill(zeros + padding, '0');
    put(body);
  } else {
    fill(padding, ' ');
    put(prefix);
    fill(zeros, '0');
    put(body);
  }
}

// Digits of an unsigned value in the given base, most significant first.
std::string_view unsignedDigits(std::uint64_t value, unsigned base, bool upper, char (&buffer)[32]) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char* end = buffer + sizeof buffer;
  char* p = end;
  // A do-while, so a value of 0 still yields the one digit "0"; 32 bytes hold any 64-bit value
  // even in base 8, which needs 22.
  do {
    *--p = alphabet[value % base];
    value /= base;
  } while (value != 0);
  return {p, static_cast<std::size_t>(end - p)};
}

// Rewrites the exponent of a to_chars scientific result ("1.5e+01") to the
// system's form with at least three digits ("1.5e+001").
void widenExponent(std::string& text) {
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return;
  const std::size_t digitsStart = e + 2;  // after 'e' and its sign
  const std::size_t digitCount = text.size() - digitsStart;
  // "1.5e+01" has digitsStart 4 and digitCount 2, so one '0' goes in, giving "1.5e+001".
  if (digitCount < 3) text.insert(digitsStart, 3 - digitCount, '0');
}

// to_chars into a growable buffer large enough for any precision we allow.
std::string toChars(double magnitude, std::chars_format format, int precision) {
  // The 400 extra bytes cover the sign, the point and the up to 309 integer digits of the largest
  // double in fixed form; a failed conversion leaves an empty text.
  std::string text(static_cast<std::size_t>(precision) + 400, '\0');
  const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), magnitude, format, precision);
  text.resize(ec == std::errc() ? static_cast<std::size_t>(end - text.data()) : 0);
  return text;
}

int exponentOf(const std::string& scientific) {
  const std::size_t e = scientific.find('e');
  if (e == std::string::npos) return 0;
  int exponent = 0;
  // Skips a '+' but leaves a '-' for from_chars: "1.5e-05" gives -5.
  std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                  scientific.data() + scientific.size(), exponent);
  return exponent;
}

// Drops trailing zeros of the fraction (and a bare '.') before any exponent.
void stripTrailingZeros(std::string& text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return;
  std::size_t mantissaEnd = text.find('e');
  if (mantissaEnd == std::string::npos) mantissaEnd = text.size();
  std::size_t cut = mantissaEnd;
  while (cut > dot + 1 && text[cut - 1] == '0') --cut;
  if (cut == dot + 1) cut = dot;
  text.erase(cut, mantissaEnd - cut);
}

// Ensures a decimal point in the mantissa ('#' flag).
void forcePoint(std::string& text) {
  if (text.find('.') != std::string::npos) return;
  const std::size_t e = text.find('e');
  // Goes in before the exponent, so "1e+003" becomes "1.e+003".
  text.insert(e == std::string::npos ? text.size() : e, 1, '.');
}

std::string formatFinite(double magnitude, const FormatConversion& conversion) {
  const char lower = lowerAscii(conversion.letter);
  int precision = conversion.precision < 0 ? 6 : conversion.precision;
  std::string text;
  if (lower == 'f') {
    text = toChars(magnitude, std::chars_format::fixed, precision);
  } else if (lower == 'e') {
    text = toChars(magnitude, std::chars_format::scientific, precision);
    widenExponent(text);
  } else {  // 'g': fixed or scientific by the exponent after rounding
    // A 'g' precision counts significant digits, and 0 is taken as 1.
    if (precision == 0) precision = 1;
    // For 123.456 with %g: the scientific form with 5 decimals is "1.23456e+02", and exponent 2 is
    // below 6, so fixed with 3 decimals gives "123.456". The exponent is judged after rounding, so
    // 999999.5 goes scientific.
    text = toChars(magnitude, std::chars_format::scientific, precision - 1);
    const int exponent = exponentOf(text);
    if (exponent >= -4 && exponent < precision) {
      text = toChars(magnitude, std::chars_format::fixed, precision - 1 - exponent);
    } else {
      widenExponent(text);
    }
    if (!conversion.alternate) stripTrailingZeros(text);
  }
  if (conversion.alternate) forcePoint(text);
  if (conversion.letter == 'E' || conversion.letter == 'G') {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c == 'e' ? 'E' : c; });
  }
  return text;
}

}  // namespace

bool isConversionLetter(char c) {
  // Excludes '\0', which strchr would otherwise find as the terminator.
  return c != '\0' && std::strchr("diouxXeEfgGs", c) != nullptr;
}

ConversionKind conversionKind(char letter) {
  switch (letter) {
    case 'e': case 'E': case 'f': case 'g': case 'G': return ConversionKind::Floating;
    case 's': return ConversionKind::Text;
    default: return ConversionKind::Integer;
  }
}

std::optional<FormatConversion> parseConversion(std::string_view span) {
  // A span needs at least '%' and a letter; "%d" has an empty body.
  if (span.size() < 2 || span.front() != '%' || !isConversionLetter(span.back())) return std::nullopt;
  FormatConversion conversion;
  conversion.letter = span.back();
  const std::string_view body = span.substr(1, span.size() - 2);
  std::size_t i = 0;
  // Flags may repeat and come in any order, but only before the width.
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '-') conversion.leftAlign = true;
    else if (c == '+') conversion.plusSign = true;
    else if (c == ' ') conversion.spaceSign = true;
    else if (c == '#') conversion.alternate = true;
    else if (c == '0') conversion.zeroPad = true;
    else break;
  }
  // Digits are clamped as they are read, so "%99999999d" has width 65535 instead of overflowing.
  for (; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) conversion.width = clampedDigitsValue(conversion.width, body[i]);
  if (i < body.size() && body[i] == '.') {
    // A '.' with no digits means precision 0, as in "%.f".
    conversion.precision = 0;
    for (++i; i < body.size() && body[i] >= '0' && body[i] <= '9'; ++i) {
      conversion.precision = clampedDigitsValue(conversion.precision, body[i]);
    }
  }
  // Anything left over, such as a second '.' or a length modifier, rejects the whole span.
  if (i != body.size()) return std::nullopt;
  return conversion;
}

void appendFormattedInt(std::string& out, const FormatConversion& conversion, std::int32_t value) {
  char buffer[32];
  char prefix[3] = {};
  std::size_t prefixLength = 0;
  // The unsigned letters reinterpret the bits: -1 with %u gives 4294967295.
  std::uint64_t magnitude = static_cast<std::uint32_t>(value);
  unsigned base = 10;
  const bool isSigned = conversion.letter == 'd' || conversion.letter == 'i';
  if (isSigned) {
    // Widened before negating, so -2147483648 has a magnitude that fits.
    magnitude = value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)) : value;
    if (value < 0) prefix[prefixLength++] = '-';
    else if (conversion.plusSign) prefix[prefixLength++] = '+';
    else if (conversion.spaceSign) prefix[prefixLength++] = ' ';
  } else if (conversion.letter == 'o') {
    base = 8;
  } else if (conversion.letter == 'x' || conversion.letter == 'X') {
    base = 16;
    if (conversion.alternate && magnitude != 0) {
      prefix[prefixLength++] = '0';
      // The letter itself gives 0x or 0X.
      prefix[prefixLength++] = conversion.letter;
    }
  }
  std::string_view digits = unsignedDigits(magnitude, base, conversion.letter == 'X', buffer);
  if (conversion.precision == 0 && magnitude == 0) digits = {};  // "%.0d" of 0 prints no digits
  // Precision is the least number of digits: %.5d of 42 adds three zeros, giving 00042.
  std::size_t zeros = conversion.precision > 0 && static_cast<std::size_t>(conversion.precision) > digits.size()
                          ? static_cast<std::size_t>(conversion.precision) - digits.size()
                          : 0;
  // With '#', octal starts with a 0, and one is added only when the digits do not already start
  // with one.
  if (base == 8 && conversion.alternate && zeros == 0 && (digits.empty() || digits.front() != '0')) zeros = 1;
  // The '0' flag pads only when no precision is given.
  appendPiece(out, conversion, {prefix, prefixLength}, zeros, digits, conversion.precision < 0);
}

void appendFormattedDouble(std::string& out, const FormatConversion& conversion, double value) {
  // signbit also catches -0.0, so it prints as "-0.000000" with %f.
  const bool negative = std::signbit(value);
  const char* sign = negative ? "-" : conversion.plusSign ? "+" : conversion.spaceSign ? " " : "";
  const bool upper = conversion.letter == 'E' || conversion.letter == 'G';
  if (std::isnan(value)) {
    // NaN and infinity are never zero padded.
    appendPiece(out, conversion, sign, 0, upper ? "NAN" : "nan", false);
  } else if (std::isinf(value)) {
    appendPiece(out, conversion, sign, 0, upper ? "INF" : "inf", false);
  } else {
    // Formatted without its sign; the sign goes in as the prefix, so zero padding lands after it.
    const std::string body = formatFinite(std::fabs(value), conversion);
    appendPiece(out, conversion, sign, 0, body, true);
  }
}

void appendFormattedText(std::string& out, const FormatConversion& conversion, std::string_view value) {
  // Cut to the cap first, then by any precision: "%.2s" of "abc" gives "ab".
  if (value.size() > static_cast<std::size_t>(kMaxFormatPiece)) value = value.substr(0, kMaxFormatPiece);
  if (conversion.precision >= 0 && value.size() > static_cast<std::size_t>(conversion.precision)) {
    value = value.substr(0, static_cast<std::size_t>(conversion.precision));
  }
  // Text is never zero padded.
  appendPiece(out, conversion, {}, 0, value, false);
}

}  // namespace wexlar
