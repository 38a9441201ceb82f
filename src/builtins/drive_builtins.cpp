// The drive built-ins: list drives, report a drive's type, status, file
// system, label, serial number and space, set its label, open or close a CD
// tray, and map, unmap and query network drives. The getters report failure
// with @error 1 and leave the result at 1; the setters return 0. None stops
// the script.
#include <windows.h>
#include <mmsystem.h>
#include <winnetwk.h>

#include <cstdio>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/drive_names.h"
#include "core/array_ops.h"
#include "platform/ascii.h"

namespace wexlar {

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr DWORD kVolumeNameCapacity = 255;

// The drive path of argument 0 as a root path. A drive without a disk must
// give an error code, not a system dialog, so critical-error boxes are
// turned off first (and stay off).
std::string rootPathArgument(BuiltinCall& call) {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  return driveRootPath(call.args[0].toText());
}

int driveGetDrive(BuiltinCall& call) {
  const std::optional<DriveSelector> selector = driveSelectorByName(call.args[0].toText());
  if (!selector) {
    call.setError(1);
    return 0;
  }
  SetErrorMode(SEM_FAILCRITICALERRORS);
  std::string drives;  // the matching letters, in order
  char root[] = "A:\\";
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    root[0] = letter;
    if (selector->matches(GetDriveTypeA(root))) drives.push_back(lowerAscii(letter));
  }
  if (drives.empty()) {
    call.setError(1);
    return 0;
  }
  makeVector(call.result, static_cast<int32_t>(drives.size()) + 1);
  vectorElement(call.result, 0)->setInt32(static_cast<int32_t>(drives.size()));
  for (std::size_t i = 0; i < drives.size(); ++i) {
    const char name[] = {drives[i], ':'};
    vectorElement(call.result, static_cast<int32_t>(i) + 1)->setString({name, sizeof name});
  }
  return 0;
}

int driveGetType(BuiltinCall& call) {
  if (const auto name = driveTypeName(GetDriveTypeA(rootPathArgument(call).c_str()))) {
    call.result.setString(*name);
  } else {
    call.setError(1);
  }
  return 0;
}

int driveStatus(BuiltinCall& call) {
  DWORD sectors = 0, bytes = 0, freeClusters = 0, clusters = 0;
  const bool ready = GetDiskFreeSpaceA(rootPathArgument(call).c_str(), &sectors, &bytes, &freeClusters, &clusters);
  call.result.setString(driveStatusName(ready ? 0 : GetLastError()));
  if (!ready) call.setError(1);
  return 0;
}

// The three volume facts DriveGetFileSystem, DriveGetLabel and DriveGetSerial
// report, from one query.
struct VolumeFacts {
  char label[kVolumeNameCapacity + 1] = {};
  char fileSystem[kVolumeNameCapacity + 1] = {};
  DWORD serial = 0;

  bool query(const std::string& root) {
    DWORD maxComponent = 0, flags = 0;
    return GetVolumeInformationA(root.c_str(), label, sizeof label, &serial, &maxComponent, &flags, fileSystem,
                                 sizeof fileSystem);
  }
};

enum class VolumeFact { FileSystem, Label, Serial };

template <VolumeFact kFact>
int driveVolumeFact(BuiltinCall& call) {
  VolumeFacts facts;
  if (!facts.query(rootPathArgument(call))) {
    call.setError(1);
    return 0;
  }
  if constexpr (kFact == VolumeFact::FileSystem) {
    call.result.setString(facts.fileSystem);
  } else if constexpr (kFact == VolumeFact::Label) {
    call.result.setString(facts.label);
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(facts.serial));
    call.result.setString(text);
  }
  return 0;
}

int driveSetLabel(BuiltinCall& call) {
  const std::string root = rootPathArgument(call);
  call.result.setInt32(SetVolumeLabelA(root.c_str(), call.args[1].c_str()) ? 1 : 0);
  return 0;
}

// DriveSpaceTotal and DriveSpaceFree, in megabytes; the free space is what
// the caller may use (per-user quotas count).
template <bool kFree>
int driveSpace(BuiltinCall& call) {
  ULARGE_INTEGER available{}, total{}, totalFree{};
  if (!GetDiskFreeSpaceExA(rootPathArgument(call).c_str(), &available, &total, &totalFree)) {
    call.setError(1);
    return 0;
  }
  const ULONGLONG bytes = kFree ? available.QuadPart : total.QuadPart;
  call.result.setDouble(static_cast<double>(bytes) / kBytesPerMegabyte);
  return 0;
}

// Opens or closes a CD drive's tray through the media control interface.
// Anything but a CD drive and the two actions is refused before a command
// is sent.
int cdTray(BuiltinCall& call) {
  call.result.setInt32(0);
  const std::string_view drive = call.args[0].toText();
  const std::optional<std::string_view> action = cdTrayAction(call.args[1].toText());
  if (!action || GetDriveTypeA(call.args[0].c_str()) != DRIVE_CDROM) return 0;
  const std::string open = "open " + std::string(drive) + " type cdaudio alias cd wait";
  if (mciSendStringA(open.c_str(), nullptr, 0, nullptr) != 0) return 0;
  const std::string door = "set cd door " + std::string(*action) + " wait";
  const bool moved = mciSendStringA(door.c_str(), nullptr, 0, nullptr) == 0;
  mciSendStringA("close cd wait", nullptr, 0, nullptr);
  if (moved) call.result.setInt32(1);
  return 0;
}

// DriveMapAdd(device, share [, flags [, user [, password]]]). A device
// beginning with "*" lets the system pick a free drive, which is the result.
int driveMapAdd(BuiltinCall& call) {
  const std::string_view device = call.args[0].toText();
  const bool systemPicks = device.starts_with('*');
  NETRESOURCEA resource{};
  resource.dwType = startsWithNoCase(device, "LPT") ? RESOURCETYPE_PRINT : RESOURCETYPE_DISK;
  std::string localName(device);
  std::string remoteName(call.args[1].toText());
  resource.lpLocalName = device.empty() || systemPicks ? nullptr : localName.data();
  resource.lpRemoteName = remoteName.data();

  const char* user = call.args.has(3) ? call.args[3].c_str() : nullptr;
  const char* password = call.args.has(4) ? call.args[4].c_str() : nullptr;
  DWORD flags = static_cast<DWORD>(call.args.intOr(2, 0));
  if (systemPicks) flags |= CONNECT_REDIRECT;

  char accessName[256] = {};
  DWORD accessSize = sizeof accessName;
  DWORD resultFlags = 0;
  const DWORD status =
      WNetUseConnectionA(nullptr, &resource, password, user, flags, accessName, &accessSize, &resultFlags);
  if (status != NO_ERROR) return call.fail(driveMapErrorCode(status), 0);
  if (systemPicks) call.result.setString((resultFlags & CONNECT_LOCALDRIVE) ? accessName : "");
  return 0;
}

int driveMapDel(BuiltinCall& call) {
  const bool cancelled = WNetCancelConnection2A(call.args[0].c_str(), CONNECT_UPDATE_PROFILE, TRUE) == NO_ERROR;
  call.result.setInt32(cancelled ? 1 : 0);
  return 0;
}

int driveMapGet(BuiltinCall& call) {
  char remoteName[1024] = {};
  DWORD size = sizeof remoteName;
  if (WNetGetConnectionA(call.args[0].c_str(), remoteName, &size) != NO_ERROR) return call.failText(1);
  call.result.setString(remoteName);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"DRIVEGETDRIVE", &driveGetDrive},
    {"DRIVEGETTYPE", &driveGetType},
    {"DRIVESTATUS", &driveStatus},
    {"DRIVEGETFILESYSTEM", &driveVolumeFact<VolumeFact::FileSystem>},
    {"DRIVEGETLABEL", &driveVolumeFact<VolumeFact::Label>},
    {"DRIVEGETSERIAL", &driveVolumeFact<VolumeFact::Serial>},
    {"DRIVESETLABEL", &driveSetLabel},
    {"DRIVESPACETOTAL", &driveSpace<false>},
    {"DRIVESPACEFREE", &driveSpace<true>},
    {"CDTRAY", &cdTray},
    {"DRIVEMAPADD", &driveMapAdd},
    {"DRIVEMAPDEL", &driveMapDel},
    {"DRIVEMAPGET", &driveMapGet},
};

}  // namespace

std::span<const BuiltinDeclaration> driveBuiltins() { return kDeclarations; }

}  // namespace wexlar
