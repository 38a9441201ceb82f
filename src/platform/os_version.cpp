#include "platform/os_version.h"

#include <windows.h>

namespace wexlar {

namespace {

// Trailing blanks go first (keeping at least one character), then leading
// blanks are skipped.
std::string trimServicePack(std::string_view text) {
  constexpr size_t kMaxLength = 127;
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength);
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

}  // namespace

OsVersion classifyOsVersion(bool platformIsNT, int32_t major, int32_t minor,
                            uint32_t build, std::string_view servicePack) {
  OsVersion os;
  os.major = major;
  os.minor = minor;
  os.servicePack = trimServicePack(servicePack);
  if (platformIsNT) {
    os.build = static_cast<int32_t>(build);
    os.isNT = true;
    if (major == 4) {
      os.isNT4 = os.isNT4OrLater = true;
    } else if (major == 5) {
      os.isNT4OrLater = os.is2000OrLater = true;
      if (minor != 0)
        os.isXP = os.isXPOrLater = true;
      else
        os.is2000 = true;
    } else if (major > 5) {
      // Every 64-bit system is an NT release after XP. Left with the NT flag
      // alone it would pass for NT4; it belongs to the newest family known
      // here, so it reads as XP and later (and @OSVersion says "WIN_XP").
      os.isNT4OrLater = os.is2000OrLater = true;
      os.isXP = os.isXPOrLater = true;
    }
  } else {
    os.build = static_cast<int32_t>(build & 0xFFFF);
    os.is9x = os.is95OrLater = true;
    if (minor == 0) {
      os.is95 = true;
    } else if (minor == 10) {
      os.is98 = os.is98OrLater = true;
    } else if (minor == 90) {
      os.is98OrLater = os.isMe = os.isMeOrLater = true;
    }
  }
  return os;
}

const OsVersion& osVersion() {
  static const OsVersion record = [] {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL ok = GetVersionExA(&info);
#pragma GCC diagnostic pop
    if (!ok) return classifyOsVersion(true, 0, 0, 0, "");
    return classifyOsVersion(info.dwPlatformId == VER_PLATFORM_WIN32_NT,
                             static_cast<int32_t>(info.dwMajorVersion),
                             static_cast<int32_t>(info.dwMinorVersion),
                             info.dwBuildNumber, info.szCSDVersion);
  }();
  return record;
}

std::string_view osTypeName(const OsVersion& os) {
  return os.isNT ? "WIN32_NT" : "WIN32_WINDOWS";
}

std::string_view osVersionName(const OsVersion& os) {
  if (os.isNT) {
    if (os.isXP) return "WIN_XP";
    if (os.is2000) return "WIN_2000";
    return "WIN_NT4";
  }
  if (os.is95) return "WIN_95";
  if (os.is98) return "WIN_98";
  return "WIN_ME";
}

}  // namespace wexlar
