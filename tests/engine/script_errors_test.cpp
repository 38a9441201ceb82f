// Every script error number names a message of the program's string table.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "res/script_errors.h"

namespace wexlar {
namespace {

TEST(ScriptErrors, EveryNumberHasItsMessage) {
  const struct {
    ScriptError error;
    const char* text;
  } samples[] = {
      {ScriptError::UnableToParseLine, "Unable to parse line."},
      {ScriptError::WrongArgumentCount, "Incorrect number of parameters in function call."},
      {ScriptError::RecursionLimit,
       "Recursion level has been exceeded - Wexlar will quit to prevent stack overflow."},
      {ScriptError::KeywordAfterThen, "This keyword cannot be used after a \"Then\" keyword."},
      {ScriptError::NotAvailable, "Function not available in this version of Wexlar:"},
  };
  char buffer[512];
  for (const auto& s : samples) {
    const int n = LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(s.error), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), s.text);
  }
  // Every message number up to the last has a text, except those that have
  // none by design, and the tray menu's resource numbers (166 to 168).
  for (int number = 102; number <= 170; ++number) {
    if (number == 138 || number == 148 || number == 157 || number == 161 || number == 164 ||
        (number >= 166 && number <= 169))
      continue;
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(number), buffer, sizeof buffer), 0)
        << number;
  }
}

}  // namespace
}  // namespace wexlar
