// Drive paths, type, selector and status names, mapping errors and tray
// actions of the drive built-ins.
#include <gtest/gtest.h>

#include "builtins/drive_names.h"

namespace wexlar {
namespace {

// A backslash is added only when the path does not already end in one. So "c:\" is kept as it is,
// and an empty path becomes a lone backslash.
TEST(DriveNames, RootPathEndsInOneBackslash) {
  EXPECT_EQ(driveRootPath("C:"), "C:\\");
  EXPECT_EQ(driveRootPath("c:\\"), "c:\\");
  EXPECT_EQ(driveRootPath("\\\\server\\share"), "\\\\server\\share\\");
  EXPECT_EQ(driveRootPath(""), "\\");
}

TEST(DriveNames, TypeNames) {
  struct Case {
    unsigned type;
    const char* name;  // nullptr: no drive
  };
  // Type 1 gets no name at all, while values past 6, such as 7 or 99, are called Unknown like 0.
  const Case cases[] = {{0, "Unknown"}, {1, nullptr},   {2, "Removable"}, {3, "Fixed"},  {4, "Network"},
                        {5, "CDROM"},   {6, "RAMDisk"}, {7, "Unknown"},   {99, "Unknown"}};
  for (const Case& c : cases) {
    const auto name = driveTypeName(c.type);
    ASSERT_EQ(name.has_value(), c.name != nullptr) << c.type;
    if (name) {
      EXPECT_EQ(*name, c.name) << c.type;
    }
  }
}

TEST(DriveNames, SelectorsMatchTheirTypeOrAllButNoRoot) {
  struct Case {
    const char* name;
    bool known;
    unsigned matching;  // a type it takes
    unsigned other;     // a type it leaves
  };
  // Selector names match regardless of case but not with a trailing space. ALL takes unknown and
  // fixed drives alike, but kDriveNoRootDir is refused by every selector.
  const Case cases[] = {
      {"fixed", true, 3, 5},     {"CDROM", true, 5, 3},   {"Network", true, 4, 2}, {"removable", true, 2, 3},
      {"RAMDISK", true, 6, 0},   {"unknown", true, 0, 3}, {"ALL", true, 3, 1},     {"floppy", false, 0, 0},
      {"", false, 0, 0},         {"fixed ", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto selector = driveSelectorByName(c.name);
    ASSERT_EQ(selector.has_value(), c.known) << c.name;
    if (!selector) continue;
    EXPECT_TRUE(selector->matches(c.matching)) << c.name;
    EXPECT_FALSE(selector->matches(c.other)) << c.name;
    EXPECT_FALSE(selector->matches(kDriveNoRootDir)) << c.name;
  }
  EXPECT_TRUE(driveSelectorByName("all")->matches(kDriveUnknown));
}

TEST(DriveNames, StatusFromTheQueryError) {
  // Only the query errors 0, 3, 19 and 21 have a status of their own, and any other, such as 2 or
  // 5, gives UNKNOWN.
  EXPECT_EQ(driveStatusName(0), "READY");
  EXPECT_EQ(driveStatusName(3), "INVALID");
  EXPECT_EQ(driveStatusName(19), "READONLY");
  EXPECT_EQ(driveStatusName(21), "NOTREADY");
  EXPECT_EQ(driveStatusName(2), "UNKNOWN");
  EXPECT_EQ(driveStatusName(5), "UNKNOWN");
}

TEST(DriveNames, MappingErrors) {
  // Each pair is a system error and its script code. 85 and 1202 share code 3, and unlisted errors
  // such as 53, 1222 or 0xFFFFFFFF all fall to 1.
  const std::pair<unsigned long, int32_t> cases[] = {
      {5, 2}, {85, 3}, {1202, 3}, {1200, 4}, {67, 5}, {86, 6}, {53, 1}, {1222, 1}, {0xFFFFFFFF, 1}};
  for (const auto& [error, code] : cases) EXPECT_EQ(driveMapErrorCode(error), code) << error;
}

TEST(DriveNames, TrayActions) {
  // Actions match regardless of case. "close" and "closed" both give "closed", and a name that is
  // no action, including the empty one, gives no value.
  EXPECT_EQ(cdTrayAction("open"), "open");
  EXPECT_EQ(cdTrayAction("OPEN"), "open");
  EXPECT_EQ(cdTrayAction("Close"), "closed");
  EXPECT_EQ(cdTrayAction("closed"), "closed");
  EXPECT_FALSE(cdTrayAction("eject"));
  EXPECT_FALSE(cdTrayAction(""));
}

}  // namespace
}  // namespace wexlar
