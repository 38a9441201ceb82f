/*
 * Tests the splitter that turns one command-line text into arguments: blanks and tabs separate
 * arguments, double quotes group text and are dropped, and a doubled quote gives one quote. Each
 * split case also checks that raw() returns the text unchanged. Further cases cover handing
 * arguments out one at a time with next(), recovering the untouched text after an argument with
 * rawAfter(), and the caps on argument length and argument count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

using wexlar::CommandLine;

namespace {

struct SplitCase {
  const char* text;
  std::vector<std::string> expected;
};

class CommandLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, GivesArguments) {
  CommandLine line;
  line.split(GetParam().text);
  EXPECT_EQ(line.arguments(), GetParam().expected);
  EXPECT_EQ(line.raw(), GetParam().text);
}

// Traced: "d\"\"e" gives d"e, because a doubled quote gives one quote character; "x\"y z\"w" gives
// xy zw, because the quotes only group the blank; an unclosed quote runs to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplit,
    ::testing::Values(
        SplitCase{"", {}},
        SplitCase{" \t ", {}},
        SplitCase{"a \"b c\" d\"\"e", {"a", "b c", "d\"e"}},
        SplitCase{"  one\t\ttwo  ", {"one", "two"}},
        SplitCase{"\"\"", {"\""}},
        SplitCase{"\"\" x", {"\"", "x"}},
        SplitCase{"\"a\"\"b\"", {"a\"b"}},
        SplitCase{"x\"y z\"w", {"xy zw"}},
        SplitCase{"\"open quote", {"open quote"}},
        SplitCase{"a \"\" b", {"a", "\"", "b"}}));

// After the last argument, next() returns an empty string rather than failing. remaining() counts
// the arguments not yet handed out.
TEST(CommandLine, NextHandsOutInOrderThenEmpty) {
  CommandLine line;
  line.split("/c \"ConsoleWrite(1)\" ignored");
  EXPECT_EQ(line.remaining(), 3u);
  EXPECT_EQ(line.next(), "/c");
  EXPECT_EQ(line.next(), "ConsoleWrite(1)");
  EXPECT_EQ(line.next(), "ignored");
  EXPECT_FALSE(line.hasNext());
  EXPECT_EQ(line.next(), "");
}

struct RawAfterCase {
  const char* text;
  std::size_t index;
  const char* expected;
};

class CommandLineRawAfter : public ::testing::TestWithParam<RawAfterCase> {};

TEST_P(CommandLineRawAfter, GivesTheTextAfterAnArgument) {
  CommandLine line;
  line.split(GetParam().text);
  EXPECT_EQ(line.rawAfter(GetParam().index), GetParam().expected);
}

// rawAfter(i) skips argument i and the blanks after it, then returns the rest of the original text
// with its quotes and spacing untouched. An index past the end, or nothing after the argument,
// gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRawAfter,
    ::testing::Values(RawAfterCase{"s.wx a \"b c\"  d\"\"e ", 0, "a \"b c\"  d\"\"e "},
                      RawAfterCase{"\"my dir\\s.wx\"\t \tx", 0, "x"},
                      RawAfterCase{"/Include \"C:\\inc\" s.wx one", 1, "s.wx one"},
                      RawAfterCase{"a\"b c\"d e", 0, "e"},
                      RawAfterCase{"s.wx", 0, ""},
                      RawAfterCase{"s.wx  ", 0, ""},
                      RawAfterCase{"s.wx", 1, ""},
                      RawAfterCase{"", 0, ""}));

// An argument longer than kMaxArgumentLength is cut to that length and ends the split, so "never"
// is never read and only two arguments remain.
TEST(CommandLine, LongArgumentEndsTheLine) {
  std::string text = "first " + std::string(5000, 'x') + " never";
  CommandLine line;
  line.split(text);
  ASSERT_EQ(line.arguments().size(), 2u);
  EXPECT_EQ(line.arguments()[1].size(), CommandLine::kMaxArgumentLength);
}

// Of the 100 arguments a0 to a99 only the first kMaxArguments are kept, so the last one kept is
// a63.
TEST(CommandLine, KeepsAtMost64Arguments) {
  std::string text;
  for (int i = 0; i < 100; ++i) text.append("a").append(std::to_string(i)).append(" ");
  CommandLine line;
  line.split(text);
  ASSERT_EQ(line.arguments().size(), CommandLine::kMaxArguments);
  EXPECT_EQ(line.arguments().back(), "a63");
}

}  // namespace
