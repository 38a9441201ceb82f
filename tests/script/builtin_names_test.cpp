/*
 * Checks the built-in name table through builtinNames, findBuiltin and builtinName. The table must
 * be strictly sorted by strcmp and hold no lower-case letters. Each name must look up to its own
 * row, and sampled rows must carry the expected argument bounds. Lookup is exact, so other
 * spellings, padded names and out-of-range indexes give -1 or nullptr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/builtin_names.h"

namespace wexlar {
namespace {

TEST(BuiltinNames, TableIsSortedAndEveryNameIsFound) {
  const auto rows = builtinNames();
  // The row count fixes the valid index range as 0 to 295, which the unknown-index test relies on.
  ASSERT_EQ(rows.size(), 296u);
  int openEnded = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      // strcmp below zero for every adjacent pair makes the order strictly ascending, so no name
      // can appear twice.
      EXPECT_LT(std::strcmp(rows[i - 1].name, rows[i].name), 0) << rows[i].name;
    }
    EXPECT_LE(rows[i].minArgs, rows[i].maxArgs) << rows[i].name;
    // Because names are unique, findBuiltin must return exactly the row's position in the table.
    EXPECT_EQ(findBuiltin(rows[i].name), static_cast<int>(i)) << rows[i].name;
    for (const char* c = rows[i].name; *c; ++c) {
      // Only lower-case letters are refused; digits and other characters may still appear in
      // names.
      EXPECT_FALSE(*c >= 'a' && *c <= 'z') << rows[i].name;
    }
    if (rows[i].maxArgs == 255) ++openEnded;
  }
  EXPECT_EQ(openEnded, 4);  // BITAND, BITOR, BITXOR, DLLCALL
}

TEST(BuiltinNames, RowsCarryTheirArgumentCounts) {
  struct Row {
    const char* name;
    int index, minArgs, maxArgs;
  };
  const Row rows[] = {
      {"ABS", 0, 1, 1}, {"BITAND", 8, 2, 255}, {"BITOR", 10, 2, 255}, {"BITXOR", 12, 2, 255},
      {"CONSOLEREAD", 20, 0, 1}, {"CONSOLEWRITEERROR", 22, 1, 1}, {"DLLCALL", 44, 3, 255},
      {"FILECREATESHORTCUT", 65, 2, 9}, {"GUICREATE", 92, 1, 8}, {"GUICTRLCREATELISTVIEW", 105, 3, 7},
      {"GUICTRLCREATELISTVIEWITEM", 106, 2, 2}, {"INIREADSECTION", 156, 2, 2},
      {"INIREADSECTIONNAMES", 157, 1, 1}, {"INIWRITESECTION", 159, 3, 4}, {"MSGBOX", 181, 3, 4},
      {"OPT", 186, 2, 2}, {"PROCESSGETSTATS", 193, 0, 2}, {"RUN", 208, 1, 4}, {"RUNWAIT", 210, 1, 3},
      {"SPLASHTEXTON", 220, 2, 10}, {"STDERRREAD", 223, 1, 2}, {"STDINWRITE", 224, 1, 2},
      {"STDIOCLOSE", 225, 1, 1}, {"STDOUTREAD", 226, 1, 2}, {"STRINGFORMAT", 229, 1, 33},
      {"STRINGLEN", 242, 1, 1}, {"STRINGREGEXP", 245, 2, 4}, {"STRINGREGEXPREPLACE", 246, 3, 4},
      {"URLDOWNLOADTOFILE", 263, 2, 2}, {"WEXLARSETOPTION", 265, 2, 2}, {"WINGETPROCESS", 277, 1, 2},
      {"WINLIST", 282, 0, 2}, {"WINWAITNOTACTIVE", 295, 1, 3}};
  for (const Row& r : rows) {
    ASSERT_EQ(findBuiltin(r.name), r.index) << r.name;
    const BuiltinName* row = builtinName(r.index);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, r.name);
    EXPECT_EQ(row->minArgs, r.minArgs) << r.name;
    EXPECT_EQ(row->maxArgs, r.maxArgs) << r.name;
  }
}

TEST(BuiltinNames, UnknownNamesAndIndexesAreNone) {
  // Case and spacing both matter: "MsgBox" and "ABS " fail although MSGBOX and ABS exist, and
  // "AAA" and "ZZZ" sort before and after every row.
  for (const char* name : {"", "msgbox", "MsgBox", "AAA", "ZZZ", "STRINGLENX", "STRING LEN", "ABS "}) {
    EXPECT_EQ(findBuiltin(name), -1) << name;
  }
  EXPECT_EQ(builtinName(-1), nullptr);
  // 296 is one past the last row, so both ends of the range are probed.
  EXPECT_EQ(builtinName(296), nullptr);
}

}  // namespace
}  // namespace wexlar
