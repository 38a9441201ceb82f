// The name, attribute-letter and date-time text rules of the file built-ins,
// apart from the file system.
#include <gtest/gtest.h>

#include <string>

#include "builtins/file_attributes.h"
#include "builtins/file_destination_name.h"
#include "builtins/file_names.h"
#include "builtins/file_time_text.h"

namespace wexlar {
namespace {

// "*" in the base or extension of the destination is replaced by the found file's base or
// extension. A part without "*" is used as it stands.
TEST(FileDestinationName, StarRuleOnBaseAndExtension) {
  struct Case {
    const char* found;
    const char* destination;
    const char* name;
  };
  const Case cases[] = {
      {"report.txt", "C:\\out\\*.*", "C:\\out\\report.txt"},
      {"report.txt", "C:\\out\\*_old.bak", "C:\\out\\report_old.bak"},
      {"report.txt", "C:\\out\\copy", "C:\\out\\copy"},
      {"report.txt", "C:\\out\\*.bak", "C:\\out\\report.bak"},
      {"report.txt", "C:\\out\\x*y*z.*", "C:\\out\\xreportyz.txt"},
      {"report", "C:\\out\\*.*", "C:\\out\\report"},
      {"report", "C:\\out\\*.new", "C:\\out\\report.new"},
      {"report.txt", "C:\\out\\new_*", "C:\\out\\new_report.txt"},  // no extension pattern: keep the file's
      {"a.b.c", "D:\\*.*", "D:\\a.b.c"},
      {"r.txt", "C:\\o?t\\*.*", "C:\\o?t\\r.txt"},  // "?" is no wildcard here
      {"r.txt", "pre*", "prer.txt"},
  };
  // The arrow in the failure message shows which found name and destination pattern gave a wrong
  // name.
  for (const Case& c : cases) EXPECT_EQ(destinationName(c.found, c.destination), c.name) << c.found << " -> " << c.destination;
}

// Drive letters compare without regard to case. Any path with no drive letter, even on the same
// share, counts as a different drive.
TEST(FileDrives, DifferentUnlessBothHaveTheSameLetter) {
  EXPECT_FALSE(onDifferentDrives("C:\\a", "c:\\b\\c"));
  EXPECT_TRUE(onDifferentDrives("C:\\a", "Z:\\a"));
  EXPECT_TRUE(onDifferentDrives("\\\\host\\share\\a", "\\\\host\\share\\b"));
  EXPECT_TRUE(onDifferentDrives("C:\\a", "\\\\host\\share\\b"));
}

TEST(FileFolder, DriveAndFolderWithTheLastSeparator) {
  // The result keeps the trailing separator. A bare name has no folder and gives an empty string.
  EXPECT_EQ(folderOf("C:\\out\\*.txt"), "C:\\out\\");
  EXPECT_EQ(folderOf("\\\\host\\share\\a"), "\\\\host\\share\\");
  EXPECT_EQ(folderOf("C:name"), "C:");
  EXPECT_EQ(folderOf("name"), "");
}

TEST(FileWildcards, StarOrQuestionMark) {
  EXPECT_TRUE(hasWildcards("C:\\*.txt"));
  EXPECT_TRUE(hasWildcards("a?.txt"));
  EXPECT_FALSE(hasWildcards("C:\\plain.txt"));
}

TEST(FileAttributeLetters, InTableOrder) {
  using namespace attribute_bits;
  // The letters come out in a fixed table order, not in the order the bits were combined.
  EXPECT_EQ(attributeLetters(kHidden | kReadOnly | kArchive), "RAH");
  EXPECT_EQ(attributeLetters(kDirectory), "D");
  EXPECT_EQ(attributeLetters(kTemporary | kCompressed | kOffline | kDirectory | kNormal | kSystem), "SNDOCT");
  EXPECT_EQ(attributeLetters(0), "");
}

// Letters are case-insensitive, and each sign holds for the letters after it. A parse fails as a
// whole on an unknown letter, a letter that cannot be set, a trailing sign, or two signs in a row.
TEST(FileAttributeLetters, ParsesSignedSets) {
  using namespace attribute_bits;
  struct Case {
    const char* text;
    bool valid;
    uint32_t add;
    uint32_t remove;
  };
  const Case cases[] = {
      {"+RH-A", true, kReadOnly | kHidden, kArchive},
      {"RH", true, kReadOnly | kHidden, 0},
      {"-rh+s", true, kSystem, kReadOnly | kHidden},
      {"-RA", true, 0, kReadOnly | kArchive},  // the sign holds until the next one
      {"nOt", true, kNormal | kOffline | kTemporary, 0},
      {"", true, 0, 0},
      {"RX", false, 0, 0},
      {"+D", false, 0, 0},  // D and C cannot be set
      {"C", false, 0, 0},
      {"R+", false, 0, 0},  // a sign at the end
      {"+-R", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto change = parseAttributeChange(c.text);
    ASSERT_EQ(change.has_value(), c.valid) << c.text;
    if (!change) continue;
    EXPECT_EQ(change->add, c.add) << c.text;
    EXPECT_EQ(change->remove, c.remove) << c.text;
  }
  const AttributeChange change{kReadOnly | kHidden, kArchive};
  // kArchive is taken away, kReadOnly | kHidden are added, and kSystem, which is in neither set,
  // is kept.
  EXPECT_EQ(change.applyTo(kArchive | kSystem), kReadOnly | kHidden | kSystem);
}

// Fields read from the text replace the matching fields of now, in order from year to second. At
// least four characters are needed for the year.
TEST(FileTimeText, FieldsGivenOverTheFallback) {
  const CivilTime now{2026, 12, 15, 9, 30, 45};
  struct Case {
    const char* text;
    bool valid;
    CivilTime time;
  };
  const Case cases[] = {
      {"20041109170843", true, {2004, 11, 9, 17, 8, 43}},
      {"2004", true, {2004, 12, 15, 9, 30, 45}},
      {"200411", true, {2004, 11, 15, 9, 30, 45}},
      {"2004110", true, {2004, 11, 15, 9, 30, 45}},  // one character is not a field
      {"200411091708", true, {2004, 11, 9, 17, 8, 45}},
      {"2004110917084399", true, {2004, 11, 9, 17, 8, 43}},  // what follows the seconds is ignored
      {"2004x1", true, {2004, 0, 15, 9, 30, 45}},             // a field reads its leading digits
      {"200", false, {}},
      {"1", false, {}},
  };
  for (const Case& c : cases) {
    const auto time = parseTimeText(c.text, now);
    ASSERT_EQ(time.has_value(), c.valid) << c.text;
    if (!time) continue;
    // Comparing the formatted text compares all six fields at once and gives a readable message on
    // mismatch.
    EXPECT_EQ(formatTimeText(*time), formatTimeText(c.time)) << c.text;
  }
}

TEST(FileTimeText, FormatsCompactTextAndFields) {
  const CivilTime t{2004, 11, 9, 17, 8, 43};
  EXPECT_EQ(formatTimeText(t), "20041109170843");
  // The year is padded with a space to width four, and the other fields with zeros to width two.
  const auto fields = timeFieldTexts({987, 1, 2, 3, 4, 5});
  const std::array<std::string, 6> expected = {" 987", "01", "02", "03", "04", "05"};
  EXPECT_EQ(fields, expected);
}

}  // namespace
}  // namespace wexlar
