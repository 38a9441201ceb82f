// The built-in table is declared once: every name of the table is bound by
// exactly one of the runner's families, and registering them fills its rows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/builtin_families.h"
#include "engine/builtin_table.h"

namespace wexlar {
namespace {

TEST(BuiltinTable, EveryNameIsBoundOnce) {
  std::array<int, kBuiltinCount> declared{};
  for (BuiltinFamily family : builtinFamilies())
    for (const BuiltinDeclaration& declaration : family()) {
      ASSERT_GE(declaration.index, 0);
      ASSERT_LT(declaration.index, kBuiltinCount);
      EXPECT_NE(declaration.handler, nullptr) << builtinNames()[declaration.index].name;
      ++declared[static_cast<size_t>(declaration.index)];
    }

  for (int i = 0; i < kBuiltinCount; ++i) {
    const std::string name = builtinNames()[static_cast<size_t>(i)].name;
    EXPECT_EQ(declared[static_cast<size_t>(i)], 1)
        << name << ": declared " << declared[static_cast<size_t>(i)] << " times";
  }
}

TEST(BuiltinTable, RowsCarryTheirDeclarations) {
  registerBuiltins();  // as every test program does at start; again changes nothing
  const auto table = builtinTable();
  ASSERT_EQ(table.size(), static_cast<size_t>(kBuiltinCount));
  for (BuiltinFamily family : builtinFamilies())
    for (const BuiltinDeclaration& declaration : family()) {
      const BuiltinEntry& entry = table[static_cast<size_t>(declaration.index)];
      EXPECT_EQ(entry.handler, declaration.handler) << entry.name;
      EXPECT_EQ(entry.inspectsOnly, hasFlag(declaration.flags, BuiltinFlags::InspectsOnly)) << entry.name;
    }
  // Writes gathered in file handles stay there across string and math calls
  // and further writes; anything that may look at a file, or let another
  // program look, flushes them first.
  for (const char* name : {"STRINGLEN", "STRINGREGEXP", "MOD", "FILEWRITE", "FILEWRITELINE"})
    EXPECT_TRUE(table[static_cast<size_t>(findBuiltin(name))].keepsWritesPending) << name;
  for (const char* name : {"FILEREAD", "FILEREADLINE", "FILEGETSIZE", "FILEDELETE", "FILECLOSE", "SLEEP",
                           "CONSOLEWRITE", "RUN", "CALL", "MSGBOX"})
    EXPECT_FALSE(table[static_cast<size_t>(findBuiltin(name))].keepsWritesPending) << name;
  // The shape queries borrow an array argument instead of copying it.
  for (const char* name : {"UBOUND", "VARTYPE", "ISARRAY"})
    EXPECT_TRUE(table[static_cast<size_t>(findBuiltin(name))].inspectsOnly) << name;
  EXPECT_STREQ(table[static_cast<size_t>(findBuiltin("STRINGLEN"))].name, "STRINGLEN");
  EXPECT_EQ(table[static_cast<size_t>(findBuiltin("STRINGLEN"))].minArgs, 1);
}

// A declaration is checked against the name table when it is compiled:
// these hold at compile time, and a misspelt name would not compile.
static_assert(BuiltinDeclaration("ABS", nullptr).index == 0);
static_assert(BuiltinDeclaration("WINWAIT", nullptr).index == findBuiltin("WINWAIT"));

}  // namespace
}  // namespace wexlar
