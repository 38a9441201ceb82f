// A POSIX host has no ANSI code page: its letters are ASCII's, and the upper
// half of the byte range holds none.
#include "platform/code_page_text.h"

#include "platform/ascii.h"

namespace wexlar {

void lowerCodePage(std::string& text) {
  for (char& c : text) c = lowerAscii(c);
}

void upperCodePage(std::string& text) { upperInPlace(text); }

bool isCodePageAlpha(unsigned char c) { return isAsciiLetter(static_cast<char>(c)); }
bool isCodePageAlphaNumeric(unsigned char c) { return isCodePageAlpha(c) || (c >= '0' && c <= '9'); }
bool isCodePageLower(unsigned char c) { return c >= 'a' && c <= 'z'; }
bool isCodePageUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace wexlar
