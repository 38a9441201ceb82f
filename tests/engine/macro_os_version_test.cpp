// The system version record: family flags for every known release, and the
// texts @OSType and @OSVersion derive from them.
#include <gtest/gtest.h>

#include <string>

#include "platform/os_version.h"

namespace wexlar {
namespace {

// Inputs to classifyOsVersion, then the fourteen flags it must set, the build and service pack it
// must keep, and the name osVersionName must give.
struct OsCase {
  bool nt;
  int major, minor;
  unsigned build;
  const char* servicePack;
  // Expected flags, in the order of the record.
  bool isNT, is9x, isNT4, isNT4OrLater, is2000, is2000OrLater, isXP, isXPOrLater;
  bool is95, is95OrLater, is98, is98OrLater, isMe, isMeOrLater;
  int expectedBuild;
  const char* expectedServicePack;
  const char* versionName;
};

// The 9x build keeps its low 16 bits, so 0x040003B6 becomes 0x03B6. Service pack text is trimmed
// at both ends: " A " becomes "A" and " " becomes empty. NT 3.51 sets only isNT yet is named
// WIN_NT4. 9x 4.50 matches none of 95, 98 or Me but keeps is95OrLater and is named WIN_ME.
constexpr OsCase kCases[] = {
    // NT family
    {true, 4, 0, 1381, "Service Pack 6", 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1381, "Service Pack 6", "WIN_NT4"},
    {true, 5, 0, 2195, "  Service Pack 4  ", 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2195, "Service Pack 4", "WIN_2000"},
    {true, 5, 1, 2600, "Service Pack 3", 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 2600, "Service Pack 3", "WIN_XP"},
    {true, 5, 2, 3790, "", 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 3790, "", "WIN_XP"},
    // 64-bit era releases belong to the XP-and-later family.
    {true, 6, 1, 7601, "Service Pack 1", 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 7601, "Service Pack 1", "WIN_XP"},
    {true, 10, 0, 19045, "", 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 19045, "", "WIN_XP"},
    // An NT release older than 4 carries only the NT flag.
    {true, 3, 51, 1057, "", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1057, "", "WIN_NT4"},
    // 95 family: the build keeps only its low 16 bits.
    {false, 4, 0, 0x040003B6, " A ", 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0x03B6, "A", "WIN_95"},
    {false, 4, 10, 0x040A08AE, " A ", 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0x08AE, "A", "WIN_98"},
    {false, 4, 90, 0x045A0BB8, " ", 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0x0BB8, "", "WIN_ME"},
    {false, 4, 50, 1, "", 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, "", "WIN_ME"},
};

// Flags are gathered into two arrays in record order, so a mismatch is reported by its index. The
// osTypeName text depends only on nt.
TEST(OsVersionTest, FamilyFlagsAndNames) {
  for (const OsCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor) + (c.nt ? " NT" : " 9x"));
    const OsVersion os = classifyOsVersion(c.nt, c.major, c.minor, c.build, c.servicePack);
    EXPECT_EQ(os.major, c.major);
    EXPECT_EQ(os.minor, c.minor);
    EXPECT_EQ(os.build, c.expectedBuild);
    EXPECT_EQ(os.servicePack, c.expectedServicePack);
    const bool got[] = {os.isNT, os.is9x, os.isNT4, os.isNT4OrLater, os.is2000, os.is2000OrLater,
                        os.isXP, os.isXPOrLater, os.is95, os.is95OrLater, os.is98, os.is98OrLater,
                        os.isMe, os.isMeOrLater};
    const bool want[] = {c.isNT, c.is9x, c.isNT4, c.isNT4OrLater, c.is2000, c.is2000OrLater,
                         c.isXP, c.isXPOrLater, c.is95, c.is95OrLater, c.is98, c.is98OrLater,
                         c.isMe, c.isMeOrLater};
    for (size_t i = 0; i < std::size(got); ++i) EXPECT_EQ(got[i], want[i]) << "flag " << i;
    EXPECT_EQ(osVersionName(os), c.versionName);
    EXPECT_EQ(osTypeName(os), c.nt ? "WIN32_NT" : "WIN32_WINDOWS");
  }
}

TEST(OsVersionTest, ServicePackIsCutToItsBuffer) {
  const std::string longText(300, 'x');
  // 300 characters go in and 127 are kept.
  EXPECT_EQ(classifyOsVersion(true, 5, 1, 1, longText).servicePack.size(), 127u);
}

// Runs on the real machine, so it asserts only facts true of the host: an NT system of major
// version 5 or later, with the same record returned on repeated calls.
TEST(OsVersionTest, RunningSystemIsNtAndStable) {
  const OsVersion& os = osVersion();
  EXPECT_TRUE(os.isNT);
  EXPECT_FALSE(os.is9x);
  EXPECT_GE(os.major, 5);
  EXPECT_EQ(&os, &osVersion());  // filled once, one record
}

}  // namespace
}  // namespace wexlar
