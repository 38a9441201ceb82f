#pragma once
// Text operations behind the String… built-ins, free of script values so they
// can be used and tested on plain byte strings.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wexlar {

// Bytes 9 to 13 and 32.
bool isWhiteSpaceByte(unsigned char c);

// Replaces matches of a non-empty find, left to right, never searching the
// inserted text again; maxCount <= 0 replaces all.
std::string replaceMatches(std::string_view s, std::string_view find, std::string_view replacement,
                           int maxCount, bool caseSensitive);

// flags: 8 removes all white space; otherwise 1 leading, 2 trailing, 4 reduces
// each run of white space to its first byte.
std::string stripWhiteSpace(std::string_view s, int flags);

// An optional sign, digits, exactly one '.', digits; at least "x." or ".x".
bool isFloatText(std::string_view s);
// An optional sign followed by one or more digits only.
bool isIntText(std::string_view s);

// CR before every LF / every CR removed.
std::string addCarriageReturns(std::string_view s);
std::string removeCarriageReturns(std::string_view s);

// The pieces between any of the delimiter bytes (empty pieces kept); with no
// delimiters, every byte is a piece.
std::vector<std::string_view> splitOnAnyByte(std::string_view s, std::string_view delimiters);
// How many pieces splitOnAnyByte would return, without making them.
std::size_t countPieces(std::string_view s, std::string_view delimiters);

}  // namespace wexlar
