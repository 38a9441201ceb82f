// The String… built-ins: measuring, cutting, searching, replacing, splitting,
// case conversion, white space, classification and formatting. None raises a
// script error; failures go through @error and the result.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "builtins/builtin_families.h"
#include "builtins/string_format.h"
#include "builtins/string_ops.h"
#include "core/array_value.h"
#include "core/text_search.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "platform/code_page_text.h"

namespace wexlar {

namespace {

// A text result that is the whole of `source`: a String shares its buffer.
void setWholeText(Variant& result, const Variant& source) {
  if (source.isString()) {
    result.copyFrom(source);
  } else {
    // Any non-String value is turned into its text form first.
    result.setString(source.toText());
  }
}

using Arguments = std::span<const Variant* const>;

void stringLen(Arguments args, Variant& result) {
  // Counts bytes of the text form, so a character that takes several bytes counts more than once.
  result.setInt32(static_cast<std::int32_t>(args[0]->toText().size()));
}

void stringLeft(Arguments args, Variant& result) {
  const std::string_view s = args[0]->toText();
  const std::int32_t n = args[1]->toInt32();
  // An n at or below zero gives an empty text, and an n at or past the length gives the whole
  // text, shared; otherwise "abcdef" with 3 gives "abc".
  if (n <= 0) result.setString({});
  else if (static_cast<std::size_t>(n) >= s.size()) setWholeText(result, *args[0]);
  else result.setString(s.substr(0, static_cast<std::size_t>(n)));
}

void stringRight(Arguments args, Variant& result) {
  const std::string_view s = args[0]->toText();
  const std::int32_t n = args[1]->toInt32();
  // Same bounds as StringLeft, taken from the end: "abcdef" with 2 gives "ef".
  if (n <= 0) result.setString({});
  else if (static_cast<std::size_t>(n) >= s.size()) setWholeText(result, *args[0]);
  else result.setString(s.substr(s.size() - static_cast<std::size_t>(n)));
}

void stringMid(Arguments args, Variant& result) {
  const std::string_view s = args[0]->toText();
  const std::int64_t start = args[1]->toInt32();
  // A missing count is -1, and any negative count means the rest of the text.
  const std::int64_t count = args.size() > 2 ? args[2]->toInt32() : -1;
  // start is 1-based. For "abcdef", 2, 3: from is 1, available is 5 and take is 3, giving "bcd". A
  // start past the end, or a count of 0, gives empty.
  if (start < 1 || start > static_cast<std::int64_t>(s.size()) || count == 0) {
    result.setString({});
    return;
  }
  const std::size_t from = static_cast<std::size_t>(start - 1);
  const std::size_t available = s.size() - from;
  const std::size_t take = count < 0 ? available : std::min<std::size_t>(available, static_cast<std::size_t>(count));
  // When the slice covers the whole text, the source is shared instead of copied.
  if (from == 0 && take == s.size()) setWholeText(result, *args[0]);
  else result.setString(s.substr(from, take));
}

void stringTrimLeft(Arguments args, Variant& result) {
  const std::string_view s = args[0]->toText();
  const std::int32_t n = args[1]->toInt32();
  // n counts bytes removed from the left: 0 keeps the text whole, and a negative n or one at least
  // the length empties it; "abcdef" with 2 gives "cdef".
  if (n == 0) setWholeText(result, *args[0]);
  else if (n < 0 || static_cast<std::size_t>(n) >= s.size()) result.setString({});
  else result.setString(s.substr(static_cast<std::size_t>(n)));
}

void stringTrimRight(Arguments args, Variant& result) {
  const std::string_view s = args[0]->toText();
  const std::int32_t n = args[1]->toInt32();
  // Mirror of StringTrimLeft from the right: "abcdef" with 2 gives "abcd".
  if (n == 0) setWholeText(result, *args[0]);
  else if (n < 0 || static_cast<std::size_t>(n) >= s.size()) result.setString({});
  else result.setString(s.substr(0, s.size() - static_cast<std::size_t>(n)));
}

int stringInStr(BuiltinCall& call) {
  // Case-insensitive unless argument 2 is non-zero; the occurrence defaults to 1.
  const bool caseSensitive = call.args.intOr(2, 0) != 0;
  const std::int32_t occurrence = call.args.intOr(3, 1);
  // Occurrence 0 is a bad argument: @error 1 with result 0.
  if (occurrence == 0) {
    call.setError(1);
    call.result.setInt32(0);
    return 0;
  }
  call.result.setInt32(oneBasedPosition(
      findOccurrence(call.args[0].toText(), call.args[1].toText(), caseSensitive, occurrence)));
  return 0;
}

// Case conversion by the system's rules for the ANSI code page.
int stringLower(BuiltinCall& call) {
  // A copy, since the conversion rewrites the bytes in place.
  std::string text(call.args[0].toText());
  lowerCodePage(text);
  call.result.setString(text);
  return 0;
}

int stringUpper(BuiltinCall& call) {
  std::string text(call.args[0].toText());
  upperCodePage(text);
  call.result.setString(text);
  return 0;
}

int stringStripCR(BuiltinCall& call) {
  call.result.setString(removeCarriageReturns(call.args[0].toText()));
  return 0;
}

int stringAddCR(BuiltinCall& call) {
  call.result.setString(addCarriageReturns(call.args[0].toText()));
  return 0;
}

int stringReplace(BuiltinCall& call) {
  const std::string_view s = call.args[0].toText();
  const Variant& find = call.args[1];
  const std::string_view replacement = call.args[2].toText();
  // An integer second argument is a position, not text to search for.
  if (find.isInteger()) {
    // A position: the replacement overwrites as many bytes as it has. The
    // checks are ordered so that no sum can overflow, whatever the position.
    const std::int64_t position = find.toInt64();
    const auto size = static_cast<std::int64_t>(s.size());
    // For "abcdef", position 5 and "XY": at is 4, and the 2 bytes fit in the 2 that are left,
    // giving "abcdXY". "XYZ" would not fit and fails with @error 1.
    if (position < 1 || position - 1 > size ||
        static_cast<std::int64_t>(replacement.size()) > size - (position - 1))
      return call.failText(1);
    const std::size_t at = static_cast<std::size_t>(position - 1);
    std::string out;
    out.reserve(s.size());
    // The result keeps the source length: the prefix, the replacement, then whatever follows the
    // overwritten bytes.
    out.append(s.substr(0, at)).append(replacement).append(s.substr(at + replacement.size()));
    call.result.setString(out);
    return 0;
  }
  const std::string_view findText = find.toText();
  if (findText.empty()) {
    // Nothing to search for: the text comes back unchanged, flagged as a bad argument.
    call.setError(1);
    setWholeText(call.result, call.args[0]);
    return 0;
  }
  // Argument 3 goes to replaceMatches unchanged and defaults to 0; a non-zero argument 4 makes the
  // search case-sensitive.
  const bool caseSensitive = call.args.intOr(4, 0) != 0;
  call.result.setString(replaceMatches(s, findText, replacement, call.args.intOr(3, 0), caseSensitive));
  return 0;
}

int stringSplit(BuiltinCall& call) {
  const std::string_view s = call.args[0].toText();
  const std::string_view delimiters = call.args[1].toText();
  // Element 0 is the count; with no delimiters and an empty s that is the only element.
  const std::size_t elements = countPieces(s, delimiters) + 1;
  // Too many pieces for one array.
  if (static_cast<std::int64_t>(elements) > ArrayValue::kMaxElements) return call.failText(1);
  // Each byte of delimiters splits on its own; element 0 of the array holds the piece count and
  // elements 1 onward hold the pieces.
  const auto pieces = splitOnAnyByte(s, delimiters);
  if (!delimiters.empty() && pieces.size() == 1) call.setError(1);  // no delimiter occurs
  Variant list;
  ArrayValue& array = list.makeArray();
  const std::array<std::int32_t, 1> size{static_cast<std::int32_t>(elements)};
  array.allocate(size);
  array.at(0).setInt32(static_cast<std::int32_t>(pieces.size()));
  // When no delimiter occurs, the single piece is the whole text, so a String source is shared
  // instead of rebuilt.
  if (pieces.size() == 1 && !delimiters.empty() && call.args[0].isString()) {
    array.at(1).copyFrom(call.args[0]);  // the whole text: share it
  } else {
    for (std::size_t i = 0; i < pieces.size(); ++i) array.at(i + 1).setString(pieces[i]);
  }
  // Moved, so the finished array is handed over without copying its elements.
  call.result = std::move(list);
  return 0;
}

int stringStripWS(BuiltinCall& call) {
  const std::int32_t flags = call.args[1].toInt32();
  // Flags 0 strips nothing and returns the argument as it stands, arrays included.
  if (flags == 0) {
    call.result.copyFrom(call.args[0]);
    return 0;
  }
  // An array with non-zero flags gives @error 1 and leaves the result unset.
  if (call.args[0].isArray()) {
    call.setError(1);
    return 0;
  }
  call.result.setString(stripWhiteSpace(call.args[0].toText(), flags));
  return 0;
}

int stringIsFloat(BuiltinCall& call) {
  call.result.setInt32(isFloatText(call.args[0].toText()) ? 1 : 0);
  return 0;
}

int stringIsInt(BuiltinCall& call) {
  call.result.setInt32(isIntText(call.args[0].toText()) ? 1 : 0);
  return 0;
}

// 1 when the text is non-empty and every byte passes the test.
template <bool (*Test)(unsigned char)>
int classifyEveryByte(BuiltinCall& call) {
  const std::string_view s = call.args[0].toText();
  // An empty text gives 0 even though no byte fails.
  const bool all = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return Test(static_cast<unsigned char>(c)); });
  call.result.setInt32(all ? 1 : 0);
  return 0;
}

// Fixed ASCII tests that do not depend on the code page, unlike the isCodePage… tests.
bool isDigitByte(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigitByte(unsigned char c) {
  return isDigitByte(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool isAsciiByte(unsigned char c) { return c < 128; }

int stringFormat(BuiltinCall& call) {
  const std::string_view format = call.args[0].toText();
  // The values start after the format, and formatWithValues uses at most kMaxFormatValues of them.
  const std::span<const Variant> values = call.args.all().subspan(1);
  call.result.setString(formatWithValues(format, values.size(), [&](std::string& out, const FormatConversion& conversion, std::size_t i) {
    const Variant& value = values[i];
    // Each value is converted to what its letter asks for: the integer letters take an int32, e E
    // f g G a double, and s text.
    switch (conversionKind(conversion.letter)) {
      case ConversionKind::Integer: appendFormattedInt(out, conversion, value.toInt32()); break;
      case ConversionKind::Floating: appendFormattedDouble(out, conversion, value.toDouble()); break;
      case ConversionKind::Text: appendFormattedText(out, conversion, value.toText()); break;
    }
  }));
  return 0;
}

// Shortcut entries wrap the functions that take an argument span and a result; the rest take the
// whole BuiltinCall, which gives them @error.
constexpr BuiltinDeclaration kStringBindings[] = {
    {"STRINGADDCR", &stringAddCR},
    {"STRINGFORMAT", &stringFormat},
    {"STRINGINSTR", &stringInStr},
    {"STRINGISALNUM", &classifyEveryByte<&isCodePageAlphaNumeric>},
    {"STRINGISALPHA", &classifyEveryByte<&isCodePageAlpha>},
    {"STRINGISASCII", &classifyEveryByte<&isAsciiByte>},
    {"STRINGISDIGIT", &classifyEveryByte<&isDigitByte>},
    {"STRINGISFLOAT", &stringIsFloat},
    {"STRINGISINT", &stringIsInt},
    {"STRINGISLOWER", &classifyEveryByte<&isCodePageLower>},
    {"STRINGISSPACE", &classifyEveryByte<&isWhiteSpaceByte>},
    {"STRINGISUPPER", &classifyEveryByte<&isCodePageUpper>},
    {"STRINGISXDIGIT", &classifyEveryByte<&isHexDigitByte>},
    {"STRINGLEFT", Shortcut<&stringLeft>{}},
    {"STRINGLEN", Shortcut<&stringLen>{}},
    {"STRINGLOWER", &stringLower},
    {"STRINGMID", Shortcut<&stringMid>{}},
    {"STRINGREPLACE", &stringReplace},
    {"STRINGRIGHT", Shortcut<&stringRight>{}},
    {"STRINGSPLIT", &stringSplit},
    {"STRINGSTRIPCR", &stringStripCR},
    {"STRINGSTRIPWS", &stringStripWS},
    {"STRINGTRIMLEFT", Shortcut<&stringTrimLeft>{}},
    {"STRINGTRIMRIGHT", Shortcut<&stringTrimRight>{}},
    {"STRINGUPPER", &stringUpper},
};

}  // namespace

std::span<const BuiltinDeclaration> stringBuiltins() { return kStringBindings; }

}  // namespace wexlar
