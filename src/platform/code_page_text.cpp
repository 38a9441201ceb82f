#include "platform/code_page_text.h"

#include <windows.h>

namespace wexlar {

void lowerCodePage(std::string& text) {
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
}

void upperCodePage(std::string& text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
}

bool isCodePageAlpha(unsigned char c) { return IsCharAlphaA(static_cast<CHAR>(c)) != FALSE; }
bool isCodePageAlphaNumeric(unsigned char c) { return IsCharAlphaNumericA(static_cast<CHAR>(c)) != FALSE; }
bool isCodePageLower(unsigned char c) { return IsCharLowerA(static_cast<CHAR>(c)) != FALSE; }
bool isCodePageUpper(unsigned char c) { return IsCharUpperA(static_cast<CHAR>(c)) != FALSE; }

}  // namespace wexlar
