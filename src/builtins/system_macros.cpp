// The macros that ask the system: the clock, the shell's folders, the
// computer's and the user's names, the system's version and language, the
// script's process ID, the host's addresses, the desktop, and environment
// values. Each reads its value anew on every use; text that cannot be had
// reads as "".
#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <ctime>
#include <string>

#include "builtins/builtin_families.h"
#include "core/variant.h"
#include "platform/gdi_handles.h"
#include "platform/kernel_handles.h"
#include "platform/os_version.h"
#include "platform/winsock_session.h"

namespace wexlar {

namespace {

// Text read from the system goes through buffers of this size; a longer
// value counts as unavailable.
constexpr DWORD kTextBuffer = 260;

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string registryText(HKEY root, const char* key, const char* value) {
  UniqueRegKey handle;
  if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, handle.receive()) != ERROR_SUCCESS) return {};
  char buffer[kTextBuffer];
  DWORD size = sizeof(buffer);
  if (RegQueryValueExA(handle.get(), value, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The value's type is not checked; the text ends at its first NUL or at the
  // end of the data, whichever comes first.
  std::string_view data(buffer, size);
  return std::string(data.substr(0, data.find('\0')));
}

std::string shellFolder(HKEY root, const char* value) {
  return registryText(root, kShellFoldersKey, value);
}

std::string userFolder(const char* value) { return shellFolder(HKEY_CURRENT_USER, value); }

// A common folder, or the user's own when the common one is not set.
std::string commonOrUserFolder(const char* common, const char* user) {
  std::string path = shellFolder(HKEY_LOCAL_MACHINE, common);
  return path.empty() ? userFolder(user) : path;
}

std::string environmentText(const char* name) {
  char buffer[kTextBuffer];
  const DWORD length = GetEnvironmentVariableA(name, buffer, kTextBuffer);
  if (length == 0 || length >= kTextBuffer) return {};
  return std::string(buffer, length);
}

// A text from a call of the GetWindowsDirectoryA kind: returns the length, or
// the size needed when the buffer is too small, or 0 on failure.
template <typename Call>
std::string systemText(Call call) {
  char buffer[kTextBuffer];
  const UINT length = call(buffer, kTextBuffer);
  if (length == 0 || length >= kTextBuffer) return {};
  return std::string(buffer, length);
}

std::string withoutTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::string computerName() {
  char buffer[kTextBuffer];
  DWORD size = kTextBuffer;
  return GetComputerNameA(buffer, &size) ? std::string(buffer, size) : std::string();
}

std::string userName() {
  char buffer[kTextBuffer];
  DWORD size = kTextBuffer;
  if (!GetUserNameA(buffer, &size)) return {};
  return std::string(buffer);  // the reported size counts the NUL
}

std::string userProfileDir() {
  // The parent of the desktop folder; a path without a backslash has no
  // parent to report.
  std::string desktop = userFolder("Desktop");
  const size_t cut = desktop.rfind('\\');
  if (cut == std::string::npos) return {};
  desktop.resize(cut);
  return desktop;
}

std::string osLanguage() {
  const OsVersion& os = osVersion();
  if (os.isNT) {
    return registryText(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Nls\\Language",
                        os.is2000OrLater ? "InstallLanguage" : "Default");
  }
  std::string locale =
      registryText(HKEY_USERS, ".DEFAULT\\Control Panel\\Desktop\\ResourceLocale", nullptr);
  return locale.size() > 4 ? locale.substr(4) : std::string();
}

std::string executableVersion() {
  char path[kTextBuffer + 1];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return {};
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return {};
  std::string data(size, '\0');
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return {};
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) || !info ||
      infoSize < sizeof(VS_FIXEDFILEINFO))
    return {};
  return std::to_string(HIWORD(info->dwFileVersionMS)) + '.' +
         std::to_string(LOWORD(info->dwFileVersionMS)) + '.' +
         std::to_string(HIWORD(info->dwFileVersionLS)) + '.' +
         std::to_string(LOWORD(info->dwFileVersionLS));
}

// The n-th (0-based) address of the local host name. "0.0.0.0" when the host
// has fewer addresses, and also when the socket layer cannot be started or
// the name cannot be resolved: no address is known either way.
template <int kIndex>
void localAddress(const Engine&, Variant& out) {
  std::string address = "0.0.0.0";
  char host[256];
  if (const WinsockSession winsock; winsock && gethostname(host, sizeof(host)) == 0) {
    if (const hostent* entry = gethostbyname(host); entry && entry->h_addr_list) {
      int i = 0;
      while (i < kIndex && entry->h_addr_list[i]) ++i;
      if (entry->h_addr_list[i]) {
        in_addr addr;
        std::memcpy(&addr, entry->h_addr_list[i], sizeof(addr));
        if (const char* text = inet_ntoa(addr)) address = text;
      }
    }
  }
  out.setString(address);
}

int32_t desktopEdge(bool bottom) {
  RECT rect{};
  if (!GetWindowRect(GetDesktopWindow(), &rect)) return 0;
  return bottom ? rect.bottom : rect.right;
}

int32_t desktopCaps(int index) {
  const WindowDc dc(GetDesktopWindow());
  return dc ? GetDeviceCaps(dc.get(), index) : 0;
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

// A field of the local time, plus `kAdd`: two digits with a leading zero
// ("%.2d"), or as many as it has when kTwoDigits is false.
template <int std::tm::*kField, int kAdd, bool kTwoDigits>
void timeField(const Engine&, Variant& out) {
  const int value = localNow().*kField + kAdd;
  if (!kTwoDigits || value < 0 || value > 99) {
    out.setString(std::to_string(value));
    return;
  }
  const char text[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  out.setString(std::string_view(text, 2));
}

// The rows' parameters: the engine, which no system macro reads, and the value.
using Unused = const Engine&;
using Out = Variant&;

constexpr MacroEntry kMacros[] = {
    {"SEC", &timeField<&std::tm::tm_sec, 0, true>},
    {"MIN", &timeField<&std::tm::tm_min, 0, true>},
    {"HOUR", &timeField<&std::tm::tm_hour, 0, true>},
    {"MDAY", &timeField<&std::tm::tm_mday, 0, true>},
    {"MON", &timeField<&std::tm::tm_mon, 1, true>},
    {"YEAR", &timeField<&std::tm::tm_year, 1900, false>},
    {"WDAY", &timeField<&std::tm::tm_wday, 1, false>},
    {"YDAY", &timeField<&std::tm::tm_yday, 1, false>},

    {"PROGRAMFILESDIR",
     [](Unused, Out out) { out.setString(registryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir")); }},
    {"COMMONFILESDIR",
     [](Unused, Out out) { out.setString(registryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "CommonFilesDir")); }},
    {"MYDOCUMENTSDIR", [](Unused, Out out) { out.setString(withoutTrailingBackslash(userFolder("Personal"))); }},
    {"APPDATACOMMONDIR", [](Unused, Out out) { out.setString(shellFolder(HKEY_LOCAL_MACHINE, "Common AppData")); }},
    {"DESKTOPCOMMONDIR", [](Unused, Out out) { out.setString(commonOrUserFolder("Common Desktop", "Desktop")); }},
    {"DOCUMENTSCOMMONDIR",
     [](Unused, Out out) { out.setString(shellFolder(HKEY_LOCAL_MACHINE, "Common Documents")); }},
    {"FAVORITESCOMMONDIR",
     [](Unused, Out out) { out.setString(commonOrUserFolder("Common Favorites", "Favorites")); }},
    {"PROGRAMSCOMMONDIR", [](Unused, Out out) { out.setString(commonOrUserFolder("Common Programs", "Programs")); }},
    {"STARTMENUCOMMONDIR",
     [](Unused, Out out) { out.setString(commonOrUserFolder("Common Start Menu", "Start Menu")); }},
    {"STARTUPCOMMONDIR", [](Unused, Out out) { out.setString(commonOrUserFolder("Common Startup", "Startup")); }},
    {"APPDATADIR", [](Unused, Out out) { out.setString(userFolder("AppData")); }},
    {"DESKTOPDIR", [](Unused, Out out) { out.setString(userFolder("Desktop")); }},
    {"FAVORITESDIR", [](Unused, Out out) { out.setString(userFolder("Favorites")); }},
    {"PROGRAMSDIR", [](Unused, Out out) { out.setString(userFolder("Programs")); }},
    {"STARTMENUDIR", [](Unused, Out out) { out.setString(userFolder("Start Menu")); }},
    {"STARTUPDIR", [](Unused, Out out) { out.setString(userFolder("Startup")); }},
    {"USERPROFILEDIR", [](Unused, Out out) { out.setString(userProfileDir()); }},

    {"WINDOWSDIR",
     [](Unused, Out out) { out.setString(systemText([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); })); }},
    {"SYSTEMDIR",
     [](Unused, Out out) { out.setString(systemText([](char* b, UINT n) { return GetSystemDirectoryA(b, n); })); }},
    {"WORKINGDIR",
     [](Unused, Out out) {
       out.setString(systemText([](char* b, UINT n) { return static_cast<UINT>(GetCurrentDirectoryA(n, b)); }));
     }},
    {"TEMPDIR",
     [](Unused, Out out) {
       out.setString(withoutTrailingBackslash(
           systemText([](char* b, UINT n) { return static_cast<UINT>(GetTempPathA(n, b)); })));
     }},

    {"COMPUTERNAME", [](Unused, Out out) { out.setString(computerName()); }},
    {"USERNAME", [](Unused, Out out) { out.setString(userName()); }},
    {"OSTYPE", [](Unused, Out out) { out.setString(osTypeName(osVersion())); }},
    {"OSVERSION", [](Unused, Out out) { out.setString(osVersionName(osVersion())); }},
    {"OSBUILD", [](Unused, Out out) { out.setInt32(osVersion().build); }},
    {"OSSERVICEPACK", [](Unused, Out out) { out.setString(osVersion().servicePack); }},
    {"OSLANG", [](Unused, Out out) { out.setString(osLanguage()); }},
    {"WEXLARVERSION", [](Unused, Out out) { out.setString(executableVersion()); }},
    // A number as Run gives process IDs.
    {"WEXLARPID", [](Unused, Out out) { out.setDouble(GetCurrentProcessId()); }},

    {"IPADDRESS1", &localAddress<0>},
    {"IPADDRESS2", &localAddress<1>},
    {"IPADDRESS3", &localAddress<2>},
    {"IPADDRESS4", &localAddress<3>},

    {"DESKTOPWIDTH", [](Unused, Out out) { out.setInt32(desktopEdge(false)); }},
    {"DESKTOPHEIGHT", [](Unused, Out out) { out.setInt32(desktopEdge(true)); }},
    {"DESKTOPDEPTH", [](Unused, Out out) { out.setInt32(desktopCaps(BITSPIXEL)); }},
    {"DESKTOPREFRESH", [](Unused, Out out) { out.setInt32(desktopCaps(VREFRESH)); }},

    {"COMSPEC", [](Unused, Out out) { out.setString(environmentText("COMSPEC")); }},
    {"HOMEDRIVE", [](Unused, Out out) { out.setString(environmentText("HOMEDRIVE")); }},
    {"HOMEPATH", [](Unused, Out out) { out.setString(environmentText("HOMEPATH")); }},
    {"HOMESHARE", [](Unused, Out out) { out.setString(environmentText("HOMESHARE")); }},
    {"LOGONSERVER", [](Unused, Out out) { out.setString(environmentText("LOGONSERVER")); }},
    {"LOGONDOMAIN", [](Unused, Out out) { out.setString(environmentText("USERDOMAIN")); }},
    {"LOGONDNSDOMAIN", [](Unused, Out out) { out.setString(environmentText("USERDNSDOMAIN")); }},
};

}  // namespace

std::span<const MacroEntry> systemMacros() { return kMacros; }

}  // namespace wexlar
