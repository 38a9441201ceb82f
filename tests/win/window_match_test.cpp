// The matching rules on titles, class names, child texts and control
// identifiers, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "win/window_match.h"

namespace wexlar {
namespace {

TEST(TitlePattern, ModesAndForms) {
  const struct {
    int mode;
    const char* wanted;
    const char* candidate;
    bool matches;
  } cases[] = {
      // 1: the title begins with the argument.
      {1, "Untitled", "Untitled - Notepad", true},
      {1, "Notepad", "Untitled - Notepad", false},
      {1, "untitled", "Untitled - Notepad", false},
      {1, "", "anything", true},
      {1, "Untitled - Notepad!", "Untitled - Notepad", false},
      // 2: anywhere in the title.
      {2, "Notepad", "Untitled - Notepad", true},
      {2, "- N", "Untitled - Notepad", true},
      {2, "notepad", "Untitled - Notepad", false},
      {2, "", "", true},
      // 3: the whole title.
      {3, "Untitled - Notepad", "Untitled - Notepad", true},
      {3, "Untitled", "Untitled - Notepad", false},
      {3, "", "", true},
      {3, "", "x", false},
      // 4: as 1, unless "classname=" (prefix in any case) asks for the class.
      {4, "Untitled", "Untitled - Notepad", true},
      {4, "Notepad", "Untitled - Notepad", false},
      {4, "classname=Notepad", "Notepad", true},
      {4, "CLASSNAME=Notepad", "Notepad", true},
      {4, "classname=Notepad", "notepad", false},
      {4, "classname=Note", "Notepad", false},
      {4, "classname=Notepad", "Notepad2", false},
      // Out-of-range modes never reach here (the option stores 1), but a
      // "classname=" title outside mode 4 is an ordinary title.
      {1, "classname=Notepad", "classname=Notepad window", true},
  };
  for (const auto& c : cases) {
    const TitlePattern pattern(c.wanted, c.mode);
    const std::string_view wanted = c.wanted;
    const bool classForm = c.mode == 4 && (wanted.starts_with("classname=") || wanted.starts_with("CLASSNAME="));
    EXPECT_EQ(pattern.comparesClassName(), classForm) << c.mode << " " << c.wanted;
    EXPECT_EQ(pattern.matches(c.candidate), c.matches) << c.mode << " [" << c.wanted << "] [" << c.candidate << "]";
  }
}

TEST(SpecialTitle, FormsInModeFourOnly) {
  const struct {
    const char* title;
    int mode;
    TitleForm form;
    uint64_t handle;
  } cases[] = {
      {"", 4, TitleForm::LastFound, 0},
      {"last", 4, TitleForm::LastFound, 0},
      {"LAST", 4, TitleForm::LastFound, 0},
      {"lastx", 4, TitleForm::Ordinary, 0},
      {"Active", 4, TitleForm::Active, 0},
      {"active ", 4, TitleForm::Ordinary, 0},
      {"handle=00012AbC", 4, TitleForm::Handle, 0x12ABC},
      {"HANDLE=0000000100000FFE", 4, TitleForm::Handle, 0x100000FFEull},
      {"handle=0x1234", 4, TitleForm::Handle, 0},
      {"handle=", 4, TitleForm::Handle, 0},
      {"handle=00000000000000001", 4, TitleForm::Handle, 0},  // 17 digits
      {"handle=FFFFFFFFFFFFFFFF", 4, TitleForm::Handle, ~0ull},
      {"classname=Notepad", 4, TitleForm::Ordinary, 0},
      {"", 1, TitleForm::Ordinary, 0},
      {"last", 2, TitleForm::Ordinary, 0},
      {"active", 3, TitleForm::Ordinary, 0},
      {"handle=12", 1, TitleForm::Ordinary, 0},
  };
  for (const auto& c : cases) {
    const SpecialTitle special = classifyTitle(c.title, c.mode);
    EXPECT_EQ(special.form, c.form) << c.mode << " " << c.title;
    EXPECT_EQ(special.handle, c.handle) << c.mode << " " << c.title;
  }
}

TEST(ChildText, SubstringOfNonEmptyText) {
  const struct {
    const char* child;
    const char* wanted;
    bool matches;
  } cases[] = {
      {"Fixture edit text", "edit", true}, {"Fixture edit text", "Edit", false},
      {"Fixture edit text", "Fixture edit text", true}, {"abc", "abcd", false},
      {"", "", false},  // an empty text never passes
      {"x", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(childTextMatches(c.child, c.wanted), c.matches) << c.child << " / " << c.wanted;
}

// Feeds a run of class names and reports the position of the match, or -1.
int matchPosition(const char* identifier, const std::vector<const char*>& classes) {
  ClassInstanceMatcher matcher(identifier);
  for (std::size_t i = 0; i < classes.size(); ++i)
    if (matcher.next(classes[i])) return static_cast<int>(i);
  return -1;
}

TEST(ClassInstance, CountsEveryPrefixClass) {
  const std::vector<const char*> children = {"Button", "Edit", "Static", "Edit", "Ed", "Edit", "msctls_statusbar32"};
  const struct {
    const char* identifier;
    int position;
  } cases[] = {
      {"Edit1", 1},
      {"Edit2", 3},
      // "Ed" is a prefix of "Edit3" and counts an instance: Edit3 is the
      // fourth prefix-class descendant, so Edit4 names the third Edit.
      {"Edit3", -1},
      {"Edit4", 5},
      {"Ed1", 4},
      {"Ed3", -1},
      {"Edit03", -1},
      {"Edit", -1},
      {"Edit5", -1},
      {"Button1", 0},
      {"button1", -1},
      {"msctls_statusbar321", 6},
  };
  for (const auto& c : cases) EXPECT_EQ(matchPosition(c.identifier, children), c.position) << c.identifier;
}

TEST(HandlePrefix, ReadsSixteenDigits) {
  EXPECT_TRUE(startsWithHandlePrefix("Handle=1"));
  EXPECT_FALSE(startsWithHandlePrefix("handle1"));
  EXPECT_EQ(handleAfterPrefix("handle=00000000000A0B0C"), 0xA0B0Cu);
  EXPECT_EQ(handleAfterPrefix("handle=zz"), 0u);
}

}  // namespace
}  // namespace wexlar
