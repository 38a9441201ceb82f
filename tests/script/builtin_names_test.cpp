#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/builtin_names.h"

namespace wexlar {
namespace {

TEST(BuiltinNames, TableIsSortedAndEveryNameIsFound) {
  const auto rows = builtinNames();
  ASSERT_EQ(rows.size(), 278u);
  int openEnded = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(std::strcmp(rows[i - 1].name, rows[i].name), 0) << rows[i].name;
    }
    EXPECT_LE(rows[i].minArgs, rows[i].maxArgs) << rows[i].name;
    EXPECT_EQ(findBuiltin(rows[i].name), static_cast<int>(i)) << rows[i].name;
    for (const char* c = rows[i].name; *c; ++c) {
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
      {"ABS", 0, 1, 1},           {"BITAND", 8, 2, 255},      {"BITOR", 10, 2, 255},
      {"BITXOR", 12, 2, 255},     {"DLLCALL", 42, 3, 255},    {"FILECREATESHORTCUT", 63, 2, 9},
      {"GUICREATE", 90, 1, 8},    {"MSGBOX", 173, 3, 4},      {"OPT", 175, 2, 2},
      {"SPLASHTEXTON", 208, 2, 10}, {"STRINGFORMAT", 213, 1, 33}, {"STRINGLEN", 226, 1, 1},
      {"STRINGREGEXP", 229, 2, 4}, {"STRINGREGEXPREPLACE", 230, 3, 4},
      {"URLDOWNLOADTOFILE", 247, 2, 2}, {"WEXLARSETOPTION", 249, 2, 2},
      {"WINWAITNOTACTIVE", 277, 1, 3}};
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
  for (const char* name : {"", "msgbox", "MsgBox", "AAA", "ZZZ", "STRINGLENX", "STRING LEN", "ABS "}) {
    EXPECT_EQ(findBuiltin(name), -1) << name;
  }
  EXPECT_EQ(builtinName(-1), nullptr);
  EXPECT_EQ(builtinName(278), nullptr);
}

}  // namespace
}  // namespace wexlar
