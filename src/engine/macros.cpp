#include "engine/macros.h"

#include <winsock2.h>
#include <windows.h>

#include <array>
#include <ctime>
#include <string>
#include <unordered_map>

#include "core/variant.h"
#include "engine/engine.h"
#include "platform/ascii.h"
#include "platform/gdi_handles.h"
#include "platform/kernel_handles.h"
#include "platform/os_version.h"
#include "script/token.h"

namespace wexlar {

namespace {

// Text read from the system goes through buffers of this size; a longer
// value counts as unavailable.
constexpr DWORD kTextBuffer = 260;

// The macro names, upper-case; the position selects the computation.
enum MacroId : int {
  kError, kSec, kMin, kHour, kMDay, kMon, kYear, kWDay, kYDay,
  kProgramFilesDir, kCommonFilesDir, kMyDocumentsDir, kAppDataCommonDir, kDesktopCommonDir,
  kDocumentsCommonDir, kFavoritesCommonDir, kProgramsCommonDir, kStartMenuCommonDir,
  kStartupCommonDir, kAppDataDir, kDesktopDir, kFavoritesDir, kProgramsDir, kStartMenuDir,
  kStartupDir, kComputerName, kWindowsDir, kSystemDir,
  kSwHide, kSwMinimize, kSwMaximize, kSwRestore, kSwShow, kSwShowDefault, kSwEnable, kSwDisable,
  kSwShowMaximized, kSwShowMinimized, kSwShowMinNoActive, kSwShowNA, kSwShowNoActivate,
  kSwShowNormal,
  kScriptFullPath, kScriptName, kScriptDir, kWorkingDir,
  kOsType, kOsVersion, kOsBuild, kOsServicePack, kOsLang, kWexlarVersion,
  kIpAddress1, kIpAddress2, kIpAddress3, kIpAddress4,
  kCr, kLf, kCrLf,
  kDesktopWidth, kDesktopHeight, kDesktopDepth, kDesktopRefresh,
  kCompiled, kComSpec, kTab, kUserName, kTempDir, kUserProfileDir,
  kHomeDrive, kHomePath, kHomeShare, kLogonServer, kLogonDomain, kLogonDnsDomain,
  kInetGetBytesRead, kInetGetActive,
  kMacroCount
};

constexpr std::array<std::string_view, kMacroCount> kMacroNames = {
    "ERROR", "SEC", "MIN", "HOUR", "MDAY", "MON", "YEAR", "WDAY", "YDAY",
    "PROGRAMFILESDIR", "COMMONFILESDIR", "MYDOCUMENTSDIR", "APPDATACOMMONDIR", "DESKTOPCOMMONDIR",
    "DOCUMENTSCOMMONDIR", "FAVORITESCOMMONDIR", "PROGRAMSCOMMONDIR", "STARTMENUCOMMONDIR",
    "STARTUPCOMMONDIR", "APPDATADIR", "DESKTOPDIR", "FAVORITESDIR", "PROGRAMSDIR", "STARTMENUDIR",
    "STARTUPDIR", "COMPUTERNAME", "WINDOWSDIR", "SYSTEMDIR",
    "SW_HIDE", "SW_MINIMIZE", "SW_MAXIMIZE", "SW_RESTORE", "SW_SHOW", "SW_SHOWDEFAULT",
    "SW_ENABLE", "SW_DISABLE", "SW_SHOWMAXIMIZED", "SW_SHOWMINIMIZED", "SW_SHOWMINNOACTIVE",
    "SW_SHOWNA", "SW_SHOWNOACTIVATE", "SW_SHOWNORMAL",
    "SCRIPTFULLPATH", "SCRIPTNAME", "SCRIPTDIR", "WORKINGDIR",
    "OSTYPE", "OSVERSION", "OSBUILD", "OSSERVICEPACK", "OSLANG", "WEXLARVERSION",
    "IPADDRESS1", "IPADDRESS2", "IPADDRESS3", "IPADDRESS4",
    "CR", "LF", "CRLF",
    "DESKTOPWIDTH", "DESKTOPHEIGHT", "DESKTOPDEPTH", "DESKTOPREFRESH",
    "COMPILED", "COMSPEC", "TAB", "USERNAME", "TEMPDIR", "USERPROFILEDIR",
    "HOMEDRIVE", "HOMEPATH", "HOMESHARE", "LOGONSERVER", "LOGONDOMAIN", "LOGONDNSDOMAIN",
    "INETGETBYTESREAD", "INETGETACTIVE",
};

// The show-state constants, from kSwHide on.
constexpr int32_t kShowStates[] = {0, 6, 3, 9, 5, 10, 64, 65, 3, 2, 7, 8, 4, 1};

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr const char* kShellFoldersKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

int findMacro(std::string_view upper) {
  static const std::unordered_map<std::string_view, int> index = [] {
    std::unordered_map<std::string_view, int> map;
    for (int i = 0; i < kMacroCount; ++i) map.emplace(kMacroNames[static_cast<size_t>(i)], i);
    return map;
  }();
  const auto it = index.find(upper);
  return it == index.end() ? -1 : it->second;
}

// --- sources of text values; each yields "" when the value cannot be had ---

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

// A common folder, or the user's own when the common one is not set.
std::string commonOrUserFolder(const char* common, const char* user) {
  std::string path = shellFolder(HKEY_LOCAL_MACHINE, common);
  return path.empty() ? shellFolder(HKEY_CURRENT_USER, user) : path;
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

void removeOneTrailingBackslash(std::string& path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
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
  std::string desktop = shellFolder(HKEY_CURRENT_USER, "Desktop");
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
std::string localAddress(int n) {
  std::string address = "0.0.0.0";
  WSADATA wsa;
  if (WSAStartup(MAKEWORD(1, 1), &wsa) != 0) return address;
  char host[256];
  if (gethostname(host, sizeof(host)) == 0) {
    if (const hostent* entry = gethostbyname(host); entry && entry->h_addr_list) {
      int i = 0;
      while (i < n && entry->h_addr_list[i]) ++i;
      if (entry->h_addr_list[i]) {
        in_addr addr;
        memcpy(&addr, entry->h_addr_list[i], sizeof(addr));
        if (const char* text = inet_ntoa(addr)) address = text;
      }
    }
  }
  WSACleanup();
  return address;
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

// Two digits with a leading zero ("%.2d").
void setTwoDigits(Variant& out, int value) {
  if (value < 0 || value > 99) {
    out.setString(std::to_string(value));
    return;
  }
  const char text[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
  out.setString(std::string_view(text, 2));
}

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

void setText(Variant& out, const std::string& text) { out.setString(text); }

void computeMacro(Engine& engine, int id, Variant& out) {
  switch (id) {
    case kError: out.setInt32(engine.errorCode); return;
    case kSec: setTwoDigits(out, localNow().tm_sec); return;
    case kMin: setTwoDigits(out, localNow().tm_min); return;
    case kHour: setTwoDigits(out, localNow().tm_hour); return;
    case kMDay: setTwoDigits(out, localNow().tm_mday); return;
    case kMon: setTwoDigits(out, localNow().tm_mon + 1); return;
    case kYear: setText(out, std::to_string(localNow().tm_year + 1900)); return;
    case kWDay: setText(out, std::to_string(localNow().tm_wday + 1)); return;
    case kYDay: setText(out, std::to_string(localNow().tm_yday + 1)); return;

    case kProgramFilesDir:
      setText(out, registryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "ProgramFilesDir"));
      return;
    case kCommonFilesDir:
      setText(out, registryText(HKEY_LOCAL_MACHINE, kCurrentVersionKey, "CommonFilesDir"));
      return;
    case kMyDocumentsDir: {
      std::string path = shellFolder(HKEY_CURRENT_USER, "Personal");
      removeOneTrailingBackslash(path);
      setText(out, std::move(path));
      return;
    }
    case kAppDataCommonDir: setText(out, shellFolder(HKEY_LOCAL_MACHINE, "Common AppData")); return;
    case kDesktopCommonDir: setText(out, commonOrUserFolder("Common Desktop", "Desktop")); return;
    case kDocumentsCommonDir:
      setText(out, shellFolder(HKEY_LOCAL_MACHINE, "Common Documents"));
      return;
    case kFavoritesCommonDir:
      setText(out, commonOrUserFolder("Common Favorites", "Favorites"));
      return;
    case kProgramsCommonDir: setText(out, commonOrUserFolder("Common Programs", "Programs")); return;
    case kStartMenuCommonDir:
      setText(out, commonOrUserFolder("Common Start Menu", "Start Menu"));
      return;
    case kStartupCommonDir: setText(out, commonOrUserFolder("Common Startup", "Startup")); return;
    case kAppDataDir: setText(out, shellFolder(HKEY_CURRENT_USER, "AppData")); return;
    case kDesktopDir: setText(out, shellFolder(HKEY_CURRENT_USER, "Desktop")); return;
    case kFavoritesDir: setText(out, shellFolder(HKEY_CURRENT_USER, "Favorites")); return;
    case kProgramsDir: setText(out, shellFolder(HKEY_CURRENT_USER, "Programs")); return;
    case kStartMenuDir: setText(out, shellFolder(HKEY_CURRENT_USER, "Start Menu")); return;
    case kStartupDir: setText(out, shellFolder(HKEY_CURRENT_USER, "Startup")); return;

    case kComputerName: setText(out, computerName()); return;
    case kWindowsDir:
      setText(out, systemText([](char* b, UINT n) { return GetWindowsDirectoryA(b, n); }));
      return;
    case kSystemDir:
      setText(out, systemText([](char* b, UINT n) { return GetSystemDirectoryA(b, n); }));
      return;

    case kScriptFullPath: out.setString(engine.scriptFullPath); return;
    case kScriptName: out.setString(engine.scriptName); return;
    case kScriptDir: out.setString(engine.scriptDir); return;
    case kWorkingDir:
      setText(out, systemText([](char* b, UINT n) { return static_cast<UINT>(GetCurrentDirectoryA(n, b)); }));
      return;

    case kOsType: out.setString(osTypeName(osVersion())); return;
    case kOsVersion: out.setString(osVersionName(osVersion())); return;
    case kOsBuild: out.setInt32(osVersion().build); return;
    case kOsServicePack: out.setString(osVersion().servicePack); return;
    case kOsLang: setText(out, osLanguage()); return;
    case kWexlarVersion: setText(out, executableVersion()); return;

    case kIpAddress1:
    case kIpAddress2:
    case kIpAddress3:
    case kIpAddress4: setText(out, localAddress(id - kIpAddress1)); return;

    case kCr: out.setString("\r"); return;
    case kLf: out.setString("\n"); return;
    case kCrLf: out.setString("\r\n"); return;
    case kTab: out.setString("\t"); return;

    case kDesktopWidth: out.setInt32(desktopEdge(false)); return;
    case kDesktopHeight: out.setInt32(desktopEdge(true)); return;
    case kDesktopDepth: out.setInt32(desktopCaps(BITSPIXEL)); return;
    case kDesktopRefresh: out.setInt32(desktopCaps(VREFRESH)); return;

    case kCompiled: out.setInt32(1); return;
    case kComSpec: setText(out, environmentText("COMSPEC")); return;
    case kUserName: setText(out, userName()); return;
    case kTempDir: {
      std::string path = systemText([](char* b, UINT n) { return static_cast<UINT>(GetTempPathA(n, b)); });
      removeOneTrailingBackslash(path);
      setText(out, std::move(path));
      return;
    }
    case kUserProfileDir: setText(out, userProfileDir()); return;
    case kHomeDrive: setText(out, environmentText("HOMEDRIVE")); return;
    case kHomePath: setText(out, environmentText("HOMEPATH")); return;
    case kHomeShare: setText(out, environmentText("HOMESHARE")); return;
    case kLogonServer: setText(out, environmentText("LOGONSERVER")); return;
    case kLogonDomain: setText(out, environmentText("USERDOMAIN")); return;
    case kLogonDnsDomain: setText(out, environmentText("USERDNSDOMAIN")); return;

    case kInetGetBytesRead: out.setInt32(engine.internet.progress->bytesRead); return;
    case kInetGetActive: out.setInt32(engine.internet.downloading() ? 1 : 0); return;

    default:
      if (id >= kSwHide && id <= kSwShowNormal) out.setInt32(kShowStates[id - kSwHide]);
      return;
  }
}

}  // namespace

int lookupMacro(Engine& engine, std::string_view name, Variant& out) {
  // Upper-cased in a small buffer: no macro name is long, so a longer name
  // can only be an @-variable.
  char upper[32];
  if (name.size() < sizeof(upper)) {
    for (size_t i = 0; i < name.size(); ++i) upper[i] = upperAscii(name[i]);
    const int id = findMacro(std::string_view(upper, name.size()));
    if (id >= 0) {
      computeMacro(engine, id, out);
      return 0;
    }
  }
  std::string variableName;
  variableName.reserve(name.size() + 1);
  variableName += '@';
  variableName += name;
  if (const Variant* value = engine.variables.lookup(variableName, ScopeMode::Nearest)) {
    out.copyFrom(*value);
    return 0;
  }
  return 1;
}

int evaluateMacro(Engine& engine, const Token& macroToken, Variant& out) {
  if (lookupMacro(engine, macroToken.text, out) == 0) return 0;
  return engine.reportError(ScriptError::UnknownMacro, macroToken.column);
}

}  // namespace wexlar
