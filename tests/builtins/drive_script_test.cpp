// The drive built-ins run from scripts, checked against the system's own
// answers for the prefix's drives C: and Z:. Network mapping and CD trays
// are tested on their failure paths only: nothing real is mapped or opened.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/scope_exit.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// A drive letter that names no drive, for the failure paths.
std::string missingDrive() {
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_NO_ROOT_DIR) return std::string(1, letter) + ":";
  }
  ADD_FAILURE() << "every drive letter is in use";
  return "D:";
}

// Runs `expression` and shows "VarType|value|@error".
std::string show(const std::string& expression) {
  const ScriptResult r =
      runScript("$r = " + expression + "\n$e = @error\nConsoleWrite(VarType($r) & \"|\" & $r & \"|\" & $e)");
  EXPECT_EQ(r.errorCount, 0) << expression << ": " << r.output;
  return r.output;
}

// Wine reports both its drives as fixed NTFS volumes without a label.
TEST(DriveScript, PrefixDrivesAreFixedNtfsWithoutLabel) {
  for (const char* drive : {"C:", "c:\\", "Z:\\", "z:"}) {
    const std::string d = std::string("\"") + drive + "\"";
    EXPECT_EQ(show("DriveGetType(" + d + ")"), "4|Fixed|0") << drive;
    EXPECT_EQ(show("DriveGetFileSystem(" + d + ")"), "4|NTFS|0") << drive;
    EXPECT_EQ(show("DriveGetLabel(" + d + ")"), "4||0") << drive;
    EXPECT_EQ(show("DriveStatus(" + d + ")"), "4|READY|0") << drive;
  }
}

TEST(DriveScript, SerialIsTheVolumeSerialAsUnsignedText) {
  DWORD serial = 0;
  ASSERT_TRUE(GetVolumeInformationA("C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(show("DriveGetSerial(\"C:\")"), "4|" + std::to_string(serial) + "|0");
}

TEST(DriveScript, SpaceInMegabytes) {
  ULARGE_INTEGER available{}, total{}, totalFree{};
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, &total, &totalFree));
  EXPECT_EQ(show("DriveSpaceTotal(\"C:\") = " + std::to_string(total.QuadPart) + " / 1048576"), "1|1|0");
  const ScriptResult r = runScript("$f = DriveSpaceFree(\"c:\")\nConsoleWrite(VarType($f) & \"|\" & $f * 1048576)");
  ASSERT_EQ(r.output.substr(0, 2), "3|") << r.output;
  // Free space moves while other programs write; a few megabytes is plenty.
  const double freeBytes = std::strtod(r.output.c_str() + 2, nullptr);
  EXPECT_NEAR(freeBytes, static_cast<double>(available.QuadPart), 64.0 * 1048576);
}

TEST(DriveScript, MissingDriveFailsEachGetter) {
  const std::string d = "\"" + missingDrive() + "\"";
  EXPECT_EQ(show("DriveGetType(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveGetFileSystem(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveGetLabel(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveGetSerial(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveSpaceTotal(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveSpaceFree(" + d + ")"), "1|1|1");
  EXPECT_EQ(show("DriveSetLabel(" + d + ", \"x\")"), "1|0|0");
  EXPECT_EQ(show("DriveStatus(" + d + ")"), "4|INVALID|1");
}

TEST(DriveScript, ListsDrivesBySelector) {
  std::string fixed;
  int count = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char root[] = {letter, ':', '\\', '\0'};
    if (GetDriveTypeA(root) == DRIVE_FIXED) {
      fixed += std::string(1, static_cast<char>(letter - 'A' + 'a')) + ": ";
      ++count;
    }
  }
  const char* list = "For $i = 0 To UBound($a) - 1\n  ConsoleWrite($a[$i] & \" \")\nNext\n";
  EXPECT_EQ(runScript(std::string("$a = DriveGetDrive(\"FIXED\")\n") + list).output,
            std::to_string(count) + " " + fixed);
  const ScriptResult all = runScript(std::string("$a = DriveGetDrive(\"all\")\n") + list);
  EXPECT_NE(all.output.find(" c: "), std::string::npos) << all.output;
  EXPECT_NE(all.output.find(" z: "), std::string::npos) << all.output;
  EXPECT_EQ(show("DriveGetDrive(\"floppy\")"), "1|1|1");
  EXPECT_EQ(show("DriveGetDrive(\"ramdisk\")"), "1|1|1");
}

// C: is the prefix's own drive_c, so its label may be changed; it is put back
// afterwards. (Wine 8 accepts the new label but keeps none: the label read
// back is whatever the system itself reports.)
TEST(DriveScript, SetsTheLabelOfThePrefixDrive) {
  char before[MAX_PATH + 1] = {};
  ASSERT_TRUE(GetVolumeInformationA("C:\\", before, sizeof before, nullptr, nullptr, nullptr, nullptr, 0));
  const ScopeExit restore([&before] { SetVolumeLabelA("C:\\", before); });
  const ScriptResult r = runScript("ConsoleWrite(DriveSetLabel(\"C:\", \"WEXLTEST\") & \"|\" & DriveGetLabel(\"c:\\\"))");
  char after[MAX_PATH + 1] = {};
  ASSERT_TRUE(GetVolumeInformationA("C:\\", after, sizeof after, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(r.output, std::string("1|") + after);
}

TEST(DriveScript, MappingFailsWithoutANetwork) {
  EXPECT_EQ(show("DriveMapAdd(\"*\", \"\\\\127.0.0.1\\wexlar-none\", 0, \"user\", \"secret\")"), "1|0|1");
  const std::string d = "\"" + missingDrive() + "\"";
  const ScriptResult r = runScript(
      "$r = DriveMapAdd(" + d + ", \"\\\\127.0.0.1\\wexlar-none\")\nConsoleWrite($r & \"|\" & @error & \"|\")\n"
      "$r = DriveMapGet(" + d + ")\n$e = @error\nConsoleWrite(VarType($r) & $r & \"|\" & $e & \"|\")\n"
      "ConsoleWrite(DriveMapDel(" + d + "))");
  EXPECT_EQ(r.errorCount, 0) << r.output;
  // Wine has no network provider: every connection fails with an error
  // outside the table, @error 1.
  EXPECT_EQ(r.output, "0|1|4|1|0");
}

// The tray of a drive that is not a CD drive is never touched, and neither
// is one for an action other than open or close.
TEST(DriveScript, TrayRefusesWhatIsNotACdDrive) {
  EXPECT_EQ(show("CDTray(\"C:\", \"open\")"), "1|0|0");
  EXPECT_EQ(show("CDTray(\"C:\\\", \"Close\")"), "1|0|0");
  EXPECT_EQ(show("CDTray(\"" + missingDrive() + "\", \"open\")"), "1|0|0");
  EXPECT_EQ(show("CDTray(\"C:\", \"eject\")"), "1|0|0");
}

}  // namespace
}  // namespace wexlar
