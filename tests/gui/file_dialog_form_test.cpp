// The file dialogs' filter entry and selection result.
#include <gtest/gtest.h>

#include <string>

#include "gui/file_dialog_form.h"

namespace wexlar {
namespace {

using namespace std::string_literals;

// A valid filter becomes one entry: the whole text, a NUL, the patterns found between the
// brackets, then two NULs to end the list. "()" gives an empty pattern. Text with no brackets, a
// closing bracket first, or an unclosed bracket yields a false result.
TEST(FileDialogFilter, OneEntryOfTheWholeTextAndTheBracketedPatterns) {
  EXPECT_EQ(fileDialogFilter("Text files (*.txt;*.log)"), "Text files (*.txt;*.log)\0*.txt;*.log\0\0"s);
  EXPECT_EQ(fileDialogFilter("All (*.*)"), "All (*.*)\0*.*\0\0"s);
  EXPECT_EQ(fileDialogFilter("()"), "()\0\0\0"s);
  for (const char* bad : {"Text files", "*.txt)", "a) (b", "(*.txt"}) EXPECT_FALSE(fileDialogFilter(bad)) << bad;
}

// A multiple selection arrives as the folder followed by the NUL-separated names. Joining with
// bars gives "C:\dir|a.txt|b.txt", while false keeps only the first string. A single full path and
// an empty buffer come back unchanged.
TEST(FileDialogSelection, JoinsAMultipleSelectionWithBars) {
  const std::string two = "C:\\dir\0a.txt\0b.txt\0\0"s;
  EXPECT_EQ(joinFileSelection(two, true), "C:\\dir|a.txt|b.txt");
  EXPECT_EQ(joinFileSelection(two, false), "C:\\dir");
  const std::string one = "C:\\dir\\a.txt\0\0"s;
  EXPECT_EQ(joinFileSelection(one, true), "C:\\dir\\a.txt");
  EXPECT_EQ(joinFileSelection(""s, true), "");
}

}  // namespace
}  // namespace wexlar
