// A line that makes a value too big for the memory there is ends the script
// with an error on that line, never by ending the process; here the texts'
// limit is set low so the test needs little memory.
#include <gtest/gtest.h>

#include "core/shared_text.h"
#include "res/script_errors.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

struct TextLimit {
  explicit TextLimit(std::size_t bytes) { SharedText::setCapacityLimit(bytes); }
  ~TextLimit() { SharedText::setCapacityLimit(SIZE_MAX); }
};

TEST(OutOfMemory, ATextTooBigIsAScriptErrorOnItsLine) {
  const TextLimit limit(1 << 20);
  // The text doubles until it no longer fits (the fuzzer's find: 32 doublings).
  const ScriptResult r = runScript(
      "$block = \"0123456789abcdef\"\n"
      "For $i = 1 To 32\n"
      "  $block = $block & $block\n"
      "Next\n"
      "ConsoleWrite(\"not reached\")\n");
  EXPECT_EQ(r.lastError, static_cast<int>(ScriptError::OutOfMemory)) << r.output;
  EXPECT_NE(r.output.find("(3) : ==> Not enough memory"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("not reached"), std::string::npos);
}

}  // namespace
}  // namespace wexlar
