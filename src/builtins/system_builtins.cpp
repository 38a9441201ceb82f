// Small built-ins that each wrap one system facility: environment
// variables, the clipboard, sound, the high-resolution timer, memory
// statistics, the administrator test, the main window's title and the tray
// pause switch. None raises a script error.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string>
#include <string_view>

#include "builtins/builtin_families.h"
#include "builtins/system_text_limit.h"
#include "core/array_ops.h"
#include "engine/application_state.h"
#include "platform/unique_resource.h"

namespace wexlar {

namespace {

// --- environment ---

constexpr DWORD kEnvValueLimit = 32767;

int envGet(BuiltinCall& call) {
  const std::string name(call.args[0].toText());
  if (!systemTextsFit({name})) return call.failText(0);  // no variable has so long a name
  std::string value(kEnvValueLimit + 1, '\0');
  const DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
  value.resize(length <= kEnvValueLimit ? length : 0);
  call.result.setString(value);
  return 0;
}

// A name or value too long for the system is refused: result 0, nothing set.
int envSet(BuiltinCall& call) {
  const std::string name(call.args[0].toText());
  if (!systemTextsFit({name, call.args.textOr(1, "")})) return call.returnInt(0);
  if (call.args.has(1)) {
    const std::string value(call.args[1].toText());
    SetEnvironmentVariableA(name.c_str(), value.c_str());
  } else {
    SetEnvironmentVariableA(name.c_str(), nullptr);
  }
  return 0;
}

int envUpdate(BuiltinCall& call) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                           SMTO_BLOCK, 15000, &answer)) {
    call.setError(1);
  }
  return 0;
}

// --- clipboard ---

// The clipboard, open for the duration of one built-in.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) noexcept : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool open() const noexcept { return open_; }

 private:
  bool open_;
};

// Global memory until the clipboard takes it over.
using UniqueGlobal = UniqueResource<NullMeansNone<HGLOBAL, &GlobalFree>>;

int clipGet(BuiltinCall& call) {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return call.fail(1, 1);
  const OpenedClipboard clipboard(call.mainWindow());
  const HANDLE data = clipboard.open() ? GetClipboardData(CF_TEXT) : nullptr;
  const auto* text = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
  if (!text) return call.fail(1, 1);
  // Bounded by the block's size, in case the data lacks its terminating NUL.
  call.result.setString(std::string_view(text, strnlen(text, GlobalSize(data))));
  GlobalUnlock(data);
  return 0;
}

// The result is 0 when the text could not be placed on the clipboard: no
// memory, or the clipboard could not be opened or would not take it.
int clipPut(BuiltinCall& call) {
  const std::string_view text = call.args[0].toText();
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
  char* copy = memory ? static_cast<char*>(GlobalLock(memory.get())) : nullptr;
  if (!copy) return call.returnInt(0);
  text.copy(copy, text.size());
  copy[text.size()] = '\0';
  GlobalUnlock(memory.get());

  const OpenedClipboard clipboard(call.mainWindow());
  if (!clipboard.open() || !EmptyClipboard() || !SetClipboardData(CF_TEXT, memory.get()))
    return call.returnInt(0);
  static_cast<void>(memory.release());  // the clipboard owns it now
  return 0;
}

// --- sound ---

// The one sound SoundPlay may leave playing, under the alias "PlayMe"; it is
// closed by the next SoundPlay or when the process ends.
class SoundChannel {
 public:
  ~SoundChannel() {
    if (opened_) mciSendStringA("close all", nullptr, 0, nullptr);
  }

  void play(const std::string& file, bool wait) {
    char mode[64] = {};
    mciSendStringA("status PlayMe mode", mode, sizeof mode, nullptr);
    if (mode[0] != '\0') mciSendStringA("close PlayMe", nullptr, 0, nullptr);
    if (file.empty()) return;
    const std::string open = "open \"" + file + "\" alias PlayMe";
    if (mciSendStringA(open.c_str(), nullptr, 0, nullptr) != 0) return;
    opened_ = true;
    if (wait) {
      mciSendStringA("play PlayMe wait", nullptr, 0, nullptr);
      mciSendStringA("close PlayMe", nullptr, 0, nullptr);
    } else {
      mciSendStringA("play PlayMe", nullptr, 0, nullptr);
    }
  }

 private:
  bool opened_ = false;
};

int soundPlay(BuiltinCall& call) {
  static SoundChannel channel;
  channel.play(std::string(call.args[0].toText()), call.args.has(1) && call.args[1].toInt32() == 1);
  return 0;
}

int soundSetWaveVolume(BuiltinCall& call) {
  const int32_t percent = call.args[0].toInt32();
  if (percent < 0 || percent > 100) {
    call.setError(1);
    return 0;
  }
  const DWORD level = static_cast<DWORD>(percent) * 65535u / 100u;
  waveOutSetVolume(reinterpret_cast<HWAVEOUT>(0), level | (level << 16));
  return 0;
}

// --- timers ---

int timerInit(BuiltinCall& call) {
  LARGE_INTEGER now;
  if (QueryPerformanceCounter(&now)) call.result.setDouble(static_cast<double>(now.QuadPart));
  return 0;
}

int timerDiff(BuiltinCall& call) {
  LARGE_INTEGER now, frequency;
  if (QueryPerformanceCounter(&now) && QueryPerformanceFrequency(&frequency) && frequency.QuadPart != 0) {
    const double elapsed = static_cast<double>(now.QuadPart) - call.args[0].toDouble();
    call.result.setDouble(elapsed / static_cast<double>(frequency.QuadPart) * 1000.0);
  }
  return 0;
}

// --- memory, rights, main window, tray ---

int memGetStats(BuiltinCall& call) {
  // The extended form: the plain one cannot count past 4 GB in every field.
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  GlobalMemoryStatusEx(&status);
  const double kilobytes[] = {
      static_cast<double>(status.ullTotalPhys),     static_cast<double>(status.ullAvailPhys),
      static_cast<double>(status.ullTotalPageFile), static_cast<double>(status.ullAvailPageFile),
      static_cast<double>(status.ullTotalVirtual),  static_cast<double>(status.ullAvailVirtual)};
  makeVector(call.result, 7);
  vectorElement(call.result, 0)->setDouble(static_cast<double>(status.dwMemoryLoad));
  for (int32_t i = 0; i < 6; ++i) vectorElement(call.result, i + 1)->setDouble(kilobytes[i] / 1024.0);
  return 0;
}

using UniqueServiceManager = UniqueResource<NullMeansNone<SC_HANDLE, &CloseServiceHandle>>;

// Administrator rights show as the right to lock the service database (or
// finding it locked by someone else).
int isAdmin(BuiltinCall& call) {
  const UniqueServiceManager manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_LOCK));
  bool admin = false;
  if (manager) {
    if (SC_LOCK lock = LockServiceDatabase(manager.get())) {
      UnlockServiceDatabase(lock);
      admin = true;
    } else {
      admin = GetLastError() == ERROR_SERVICE_DATABASE_LOCKED;
    }
  }
  call.result.setInt32(admin ? 1 : 0);
  return 0;
}

constexpr int kTitleLimit = 32767;

int wexlarWinSetTitle(BuiltinCall& call) {
  const std::string title(call.args[0].toText());
  SetWindowTextA(call.mainWindow(), title.c_str());
  return 0;
}

int wexlarWinGetTitle(BuiltinCall& call) {
  std::string title(kTitleLimit + 1, '\0');
  const int length = GetWindowTextA(call.mainWindow(), title.data(), kTitleLimit + 1);
  title.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  call.result.setString(title);
  return 0;
}

int breakBuiltin(BuiltinCall& call) {
  call.app().pauseAllowed = call.args[0].toInt32() != 0;
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"BREAK", &breakBuiltin},
    {"CLIPGET", &clipGet},
    {"CLIPPUT", &clipPut},
    {"ENVGET", &envGet},
    {"ENVSET", &envSet},
    {"ENVUPDATE", &envUpdate},
    {"ISADMIN", &isAdmin},
    {"MEMGETSTATS", &memGetStats},
    {"SOUNDPLAY", &soundPlay},
    {"SOUNDSETWAVEVOLUME", &soundSetWaveVolume},
    {"TIMERDIFF", &timerDiff},
    {"TIMERINIT", &timerInit},
    {"TIMERSTART", &timerInit},
    {"TIMERSTOP", &timerDiff},
    {"WEXLARWINGETTITLE", &wexlarWinGetTitle},
    {"WEXLARWINSETTITLE", &wexlarWinSetTitle},
};

}  // namespace

std::span<const BuiltinDeclaration> systemBuiltins() { return kDeclarations; }

}  // namespace wexlar
