#pragma once
// The launcher receives its command line as hexadecimal digits, two per byte, so
// that quotes, backslashes, blanks and empty arguments survive Wine's own quoting.
#include <optional>
#include <string>
#include <string_view>

namespace launcher {

// The bytes the digits stand for; none when the text is not pairs of hex digits.
std::optional<std::string> decodeHex(std::string_view digits);

}  // namespace launcher
