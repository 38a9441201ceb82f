#pragma once
// The process-wide record of the running system's version and family flags,
// read once. Macros (@OSType, @OSVersion, ...), the drive, file, process and
// shutdown built-ins and the run loop's short sleeps choose their method by it.
#include <cstdint>
#include <string>
#include <string_view>

namespace wexlar {

struct OsVersion {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t build = 0;          // on the 95 family only the low 16 bits
  std::string servicePack;    // surrounding blanks removed, at most 127 bytes

  bool isNT = false;
  bool is9x = false;
  bool isNT4 = false;
  bool isNT4OrLater = false;
  bool is2000 = false;
  bool is2000OrLater = false;
  bool isXP = false;
  bool isXPOrLater = false;
  bool is95 = false;
  bool is95OrLater = false;
  bool is98 = false;
  bool is98OrLater = false;
  bool isMe = false;
  bool isMeOrLater = false;
};

// Builds the record from what the system reports: NT platform or not, the
// version numbers, and the raw service-pack text.
OsVersion classifyOsVersion(bool platformIsNT, int32_t major, int32_t minor,
                            uint32_t build, std::string_view servicePack);

// Asks the system (once) and returns the process-wide record.
const OsVersion& osVersion();

// Text of @OSType and @OSVersion for a record.
std::string_view osTypeName(const OsVersion& os);
std::string_view osVersionName(const OsVersion& os);

}  // namespace wexlar
