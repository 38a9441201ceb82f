#pragma once
// Letter case and classes of the system's ANSI code page (StringUpper,
// StringIsAlpha and their kin follow the system's rules, not ASCII's).
#include <string>

namespace wexlar {

void lowerCodePage(std::string& text);
void upperCodePage(std::string& text);
bool isCodePageAlpha(unsigned char c);
bool isCodePageAlphaNumeric(unsigned char c);
bool isCodePageLower(unsigned char c);
bool isCodePageUpper(unsigned char c);

}  // namespace wexlar
