/*
 * Tests the line scanner, the token list and the per-line token cache. Each case scans one line
 * with scanLine into a TokenList, and render flattens it to a one-line "Kind@column:value" string
 * for comparison. Errors are captured by a RecordingReporter as (number, column) pairs; a clean
 * scan returns 0 and reports nothing, while a failing scan returns 1 and reports exactly once.
 * LineTokens is exercised over a ScriptLines store that has been loaded and indexed first, and it
 * hands out one stable list per line.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/ascii.h"
#include "recording_reporter.h"
#include "script/builtin_names.h"
#include "script/lexer.h"
#include "script/line_tokens.h"
#include "script/script_lines.h"

namespace wexlar {
namespace {

using testing::RecordingReporter;

// Names are read by the kind's integer value, so their order must match the enum's values;
// anything outside 0 to 28 renders as "None".
const char* kindName(TokenKind kind) {
  static const char* const kNames[] = {
      "Keyword",      "Builtin",      "Equal",       "Greater",      "Less",          "NotEqual",
      "GreaterEqual", "LessEqual",    "LeftParen",   "RightParen",   "Plus",          "Minus",
      "Divide",       "Multiply",     "Variable",    "EndOfLine",    "FunctionName",  "Comma",
      "Concat",       "LeftBracket",  "RightBracket", "Macro",       "StrictEqual",   "Power",
      "StringLiteral", "Int32Literal", "Int64Literal", "DoubleLiteral", "Member"};
  const int k = static_cast<int>(kind);
  return k >= 0 && k < 29 ? kNames[k] : "None";
}

// Renders tokens as "Kind@column:value ..." so cases read as one line each.
std::string render(const TokenList& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += ' ';
    out += kindName(t.kind);
    out += '@' + std::to_string(t.column);
    // Keyword and Builtin tokens carry a table index, shown as the upper-case table text;
    // name-like kinds and strings show their text; number kinds show their decoded value.
    switch (t.kind) {
      case TokenKind::Keyword: out += std::string(":") + keywordText(t.builtinIndex()); break;
      case TokenKind::Builtin: out += std::string(":") + builtinName(t.builtinIndex())->name; break;
      case TokenKind::Variable:
      case TokenKind::Macro:
      case TokenKind::FunctionName:
      case TokenKind::Member:
      case TokenKind::StringLiteral: out += ":" + t.text; break;
      case TokenKind::Int32Literal: out += ":" + std::to_string(t.int32Value()); break;
      case TokenKind::Int64Literal: out += ":" + std::to_string(t.int64Value()); break;
      case TokenKind::DoubleLiteral: {
        char buf[64];
        // Fixed notation with no precision gives the shortest exact form without an exponent, so
        // 1e3 prints as 1000, 2.5E-3 as 0.0025, "1." as 1 and an overflowed literal as inf.
        const auto r = std::to_chars(buf, buf + sizeof buf, t.doubleValue(), std::chars_format::fixed);
        out += ":" + std::string(buf, r.ptr);
        break;
      }
      default: break;
    }
  }
  return out;
}

struct LexCase {
  std::string_view text;
  const char* expected;
};

// Lets gtest label a failing case by its source text instead of dumping the struct's bytes.
void PrintTo(const LexCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LexerTokens : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexerTokens, ProducesKindsValuesAndColumns) {
  const LexCase& c = GetParam();
  RecordingReporter reporter;
  TokenList tokens;
  // Even a zero return is not enough: the reporter must also stay empty.
  ASSERT_EQ(scanLine(c.text, tokens, reporter), 0) << c.text;
  EXPECT_TRUE(reporter.errors.empty());
  EXPECT_EQ(render(tokens), c.expected) << c.text;
}

// Columns are zero-based byte offsets of each token's start, and EndOfLine sits where scanning
// stops: at a ; comment, such as column 8 in "$x = 10 ; note", or at the end of the text. Variable
// and macro names keep their case, while function names and builtins are upper-cased. Hex wraps to
// 32 bits, so 0xFFFFFFFF is -1 and a bare "0x" is 0. Decimals above the 32-bit maximum become
// Int64, and anything past the 64-bit maximum clamps to 9223372036854775807. "=<" scans as Equal
// then Less.
INSTANTIATE_TEST_SUITE_P(
    Lines, LexerTokens,
    ::testing::Values(
        LexCase{"$x = 10 ; note", "Variable@0:x Equal@3 Int32Literal@5:10 EndOfLine@8"},
        LexCase{"If $a<>$b Then",
                "Keyword@0:IF Variable@3:a NotEqual@5 Variable@7:b Keyword@10:THEN EndOfLine@14"},
        LexCase{"msgbox MsgBox myFunc Then THEN",
                "Builtin@0:MSGBOX Builtin@7:MSGBOX FunctionName@14:MYFUNC Keyword@21:THEN "
                "Keyword@26:THEN EndOfLine@30"},
        LexCase{"_ _x1 BitAnd", "FunctionName@0:_ FunctionName@2:_X1 Builtin@6:BITAND EndOfLine@12"},
        LexCase{"&()*+,-/[]^", "Concat@0 LeftParen@1 RightParen@2 Multiply@3 Plus@4 Comma@5 Minus@6 "
                               "Divide@7 LeftBracket@8 RightBracket@9 Power@10 EndOfLine@11"},
        LexCase{"< <= <> = == > >= =<",
                "Less@0 LessEqual@2 NotEqual@5 Equal@8 StrictEqual@10 Greater@13 GreaterEqual@15 "
                "Equal@18 Less@19 EndOfLine@20"},
        LexCase{"$_a1 @ScriptDir $1 $MiXed", "Variable@0:_a1 Macro@5:ScriptDir Variable@16:1 "
                                             "Variable@19:MiXed EndOfLine@25"},
        LexCase{"\"a\"\"b\" 'a''b' \"it's\" 'say \"hi\"'",
                "StringLiteral@0:a\"b StringLiteral@7:a'b StringLiteral@14:it's "
                "StringLiteral@21:say \"hi\" EndOfLine@31"},
        LexCase{"\"\"\"\" \"\" '' \"; not a comment\"",
                "StringLiteral@0:\" StringLiteral@5: StringLiteral@8: "
                "StringLiteral@11:; not a comment EndOfLine@28"},
        LexCase{"\"\x80\xff\"", "StringLiteral@0:\x80\xff EndOfLine@4"},
        LexCase{"0x1F 0xFFFFFFFF 0x80000000 0xabcdef 0x",
                "Int32Literal@0:31 Int32Literal@5:-1 Int32Literal@16:-2147483648 "
                "Int32Literal@27:11259375 Int32Literal@36:0 EndOfLine@38"},
        LexCase{"0x1G", "Int32Literal@0:1 FunctionName@3:G EndOfLine@4"},
        LexCase{"2147483647 2147483648 9223372036854775807 99999999999999999999",
                "Int32Literal@0:2147483647 Int64Literal@11:2147483648 "
                "Int64Literal@22:9223372036854775807 Int64Literal@42:9223372036854775807 "
                "EndOfLine@62"},
        LexCase{"1.5 1. .5 1e3 2.5E-3 1.e5 1E+2",
                "DoubleLiteral@0:1.5 DoubleLiteral@4:1 DoubleLiteral@7:0.5 DoubleLiteral@10:1000 "
                "DoubleLiteral@14:0.0025 DoubleLiteral@21:100000 DoubleLiteral@26:100 EndOfLine@30"},
        LexCase{"1e5-3", "DoubleLiteral@0:100000 Minus@3 Int32Literal@4:3 EndOfLine@5"},
        LexCase{"-5", "Minus@0 Int32Literal@1:5 EndOfLine@2"},
        LexCase{"a.b", "FunctionName@0:A DoubleLiteral@1:0 FunctionName@2:B EndOfLine@3"},
        LexCase{". 1..2 007", "DoubleLiteral@0:0 DoubleLiteral@2:1 DoubleLiteral@4:0.2 "
                              "Int32Literal@7:7 EndOfLine@10"},
        LexCase{"1e999 1e-999", "DoubleLiteral@0:inf DoubleLiteral@6:0 EndOfLine@12"},
        LexCase{"", "EndOfLine@0"},
        LexCase{" \t ", "EndOfLine@3"},
        LexCase{"; whole line", "EndOfLine@0"},
        LexCase{"\t$a\t,\t1", "Variable@1:a Comma@4 Int32Literal@6:1 EndOfLine@7"},
        // Members: right against a variable, `)`, `]` or a member, with a name.
        LexCase{"$o.App.Add_1(x).Go", "Variable@0:o Member@2:App Member@6:Add_1 LeftParen@12 FunctionName@13:X "
                                      "RightParen@14 Member@15:Go EndOfLine@18"},
        LexCase{"$a[0].b", "Variable@0:a LeftBracket@2 Int32Literal@3:0 RightBracket@4 Member@5:b EndOfLine@7"},
        // Anywhere else a `.` starts a number, as it always did.
        LexCase{"$a .b $a.5 \"$a.b\" @x.y 1.5",
                "Variable@0:a DoubleLiteral@3:0 FunctionName@4:B Variable@6:a DoubleLiteral@8:0.5 "
                "StringLiteral@11:$a.b Macro@18:x DoubleLiteral@20:0 FunctionName@21:Y DoubleLiteral@23:1.5 "
                "EndOfLine@26"}));

// Each keyword's letters at odd positions are lower-cased ("THEN" becomes "ThEn"), so matching
// must ignore case. Each word must scan to exactly the keyword plus EndOfLine, with integer
// holding the keyword's index.
TEST(Lexer, EveryKeywordInAnyCase) {
  for (int k = 0; k < kKeywordCount; ++k) {
    std::string word = keywordText(k);
    for (std::size_t i = 1; i < word.size(); i += 2) word[i] = lowerAscii(word[i]);
    RecordingReporter reporter;
    TokenList tokens;
    ASSERT_EQ(scanLine(word, tokens, reporter), 0) << word;
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens.at(0).kind, TokenKind::Keyword) << word;
    EXPECT_EQ(tokens.at(0).integer, k) << word;
  }
}

struct ErrorCase {
  std::string_view text;
  int number;
  int column;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LexerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LexerErrors, ReportsNumberAndColumnOnce) {
  const ErrorCase& c = GetParam();
  RecordingReporter reporter;
  TokenList tokens;
  // A failing line returns 1 and must report a single error, not one per problem.
  EXPECT_EQ(scanLine(c.text, tokens, reporter), 1) << c.text;
  ASSERT_EQ(reporter.errors.size(), 1u) << c.text;
  EXPECT_EQ(reporter.errors[0].first, c.number) << c.text;
  EXPECT_EQ(reporter.errors[0].second, c.column) << c.text;
}

// All unclosed strings report at the opening quote's column. A $ or @ with no name after it
// reports at the sigil. A bad number reports just past what was consumed: "0x123456789" is 11
// characters long and reports column 11, and "x = 1e+a" reports 7, where the exponent digits
// should start.
INSTANTIATE_TEST_SUITE_P(
    Lines, LexerErrors,
    ::testing::Values(ErrorCase{"\"abc", 156, 0}, ErrorCase{"x = 'abc\"", 156, 4},
                      ErrorCase{"\"a\"\"", 156, 0}, ErrorCase{"$ x", 158, 0},
                      ErrorCase{"a + @", 158, 4}, ErrorCase{"$+1", 158, 0},
                      ErrorCase{"0x123456789", 106, 11}, ErrorCase{"x=0x123456789z", 106, 13},
                      ErrorCase{"1e", 106, 2}, ErrorCase{"1e+", 106, 3}, ErrorCase{"x = 1e+a", 106, 7},
                      ErrorCase{"#include <x>", 106, 0}, ErrorCase{"a!b", 106, 1},
                      ErrorCase{"a:b", 106, 1}, ErrorCase{"x = \x80", 106, 4},
                      ErrorCase{"\"ok\" \xe9", 106, 5}, ErrorCase{"%", 106, 0},
                      ErrorCase{"a ? b", 106, 2}, ErrorCase{"{", 106, 0}, ErrorCase{"|", 106, 0},
                      ErrorCase{"~", 106, 0}, ErrorCase{"a\\b", 106, 1}));

TEST(TokenList, ReadingOutsideYieldsEndOfLine) {
  RecordingReporter reporter;
  TokenList tokens;
  ASSERT_EQ(scanLine("$a + 1", tokens, reporter), 0);
  ASSERT_EQ(tokens.size(), 4u);
  // at takes a signed index: every position from the size upward, and every negative one, yields
  // an EndOfLine token, so reading ahead needs no bounds check.
  for (std::ptrdiff_t i : {std::ptrdiff_t{4}, std::ptrdiff_t{100}, std::ptrdiff_t{-1},
                           std::ptrdiff_t{-1000}}) {
    EXPECT_EQ(tokens.at(i).kind, TokenKind::EndOfLine) << i;
  }
  EXPECT_EQ(tokens.at(1).kind, TokenKind::Plus);
  TokenList empty;
  // The same holds for an empty list, where index 0 is already outside.
  EXPECT_EQ(empty.at(0).kind, TokenKind::EndOfLine);
}

// Every line is scanned once and its list kept: the same list comes back,
// and lists handed out stay valid while other lines are scanned.
TEST(LineTokens, EachLineIsScannedOnceAndKept) {
  ScriptLines lines;
  const std::string text = "$a = 1\n$x ; note\n$line3\n$line4";
  // Lines are numbered from 1 once buildIndex has run, and LineTokens fetches them by that number.
  lines.loadFromText(text.data(), text.size(), -1);
  lines.buildIndex();
  RecordingReporter reporter;
  LineTokens store(lines);
  const TokenList* first = store.get(1, reporter);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(render(*first), "Variable@0:a Equal@3 Int32Literal@5:1 EndOfLine@6");
  const TokenList* comment = store.get(2, reporter);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(render(*comment), "Variable@0:x EndOfLine@3");
  for (int line = 4; line >= 1; --line) ASSERT_NE(store.get(line, reporter), nullptr);
  // Pointer equality shows the cached list comes back rather than a rescan, and the render check
  // after it shows its contents are unchanged.
  EXPECT_EQ(store.get(1, reporter), first);
  EXPECT_EQ(store.get(2, reporter), comment);
  EXPECT_EQ(render(*first), "Variable@0:a Equal@3 Int32Literal@5:1 EndOfLine@6");
  EXPECT_TRUE(reporter.errors.empty());
}

TEST(LineTokens, MissingLinesAndFailedScans) {
  ScriptLines lines;
  const std::string text = "\"open\n$ok";
  lines.loadFromText(text.data(), text.size(), -1);
  lines.buildIndex();
  RecordingReporter reporter;
  LineTokens store(lines);
  // The text has two lines, so 0 and 3 are outside; they give nullptr without reporting anything.
  EXPECT_EQ(store.get(0, reporter), nullptr);
  EXPECT_EQ(store.get(3, reporter), nullptr);
  EXPECT_TRUE(reporter.errors.empty());
  // A line that fails is reported each time it is reached.
  EXPECT_EQ(store.get(1, reporter), nullptr);
  EXPECT_EQ(store.get(1, reporter), nullptr);
  ASSERT_EQ(reporter.errors.size(), 2u);
  EXPECT_EQ(reporter.errors[0], std::make_pair(156, 0));
  ASSERT_NE(store.get(2, reporter), nullptr);
}

}  // namespace
}  // namespace wexlar
