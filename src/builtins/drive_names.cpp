/*
 * Translates between the system's drive type and error codes and the names the drive built-ins
 * take or return. One table, kTypeNames, serves both directions: driveTypeName reads its display
 * column and driveSelectorByName its selector column. Status names, network mapping error codes
 * and CD tray actions are plain switches or comparisons with no shared state.
 */
#include "builtins/drive_names.h"

#include "platform/ascii.h"

namespace wexlar {

namespace {

// One row ties a type code to both its DriveGetType name and its DriveGetDrive selector, so the
// two stay in step.
struct TypeName {
  unsigned type;
  std::string_view name;      // what DriveGetType returns
  std::string_view selector;  // what DriveGetDrive takes
};

// kDriveNoRootDir has no row: driveTypeName answers it before searching, and
// DriveSelector::matches never accepts it.
constexpr TypeName kTypeNames[] = {
    {kDriveUnknown, "Unknown", "unknown"},   {kDriveRemovable, "Removable", "removable"},
    {kDriveFixed, "Fixed", "fixed"},         {kDriveRemote, "Network", "network"},
    {kDriveCdrom, "CDROM", "cdrom"},         {kDriveRamdisk, "RAMDisk", "ramdisk"},
};

// The system's error codes behind the status names and mapping errors.
constexpr unsigned long kErrorAccessDenied = 5;
constexpr unsigned long kErrorPathNotFound = 3;
constexpr unsigned long kErrorWriteProtect = 19;
constexpr unsigned long kErrorNotReady = 21;
constexpr unsigned long kErrorBadNetName = 67;
constexpr unsigned long kErrorAlreadyAssigned = 85;
constexpr unsigned long kErrorInvalidPassword = 86;
constexpr unsigned long kErrorBadDevice = 1200;
constexpr unsigned long kErrorDeviceAlreadyRemembered = 1202;

}  // namespace

std::string driveRootPath(std::string_view path) {
  std::string root(path);
  if (!root.ends_with('\\')) root.push_back('\\');
  return root;
}

std::optional<std::string_view> driveTypeName(unsigned type) {
  if (type == kDriveNoRootDir) return std::nullopt;
  for (const TypeName& entry : kTypeNames) {
    if (entry.type == type) return entry.name;
  }
  // A code with no row, such as 7, is reported as "Unknown", like kDriveUnknown (0).
  return "Unknown";
}

std::optional<DriveSelector> driveSelectorByName(std::string_view name) {
  // The type here is only a filler: matches ignores it when `all` is set.
  if (equalsNoCase(name, "all")) return DriveSelector{true, kDriveUnknown};
  for (const TypeName& entry : kTypeNames) {
    // The selector column is compared in any letter case, so "CDROM" and "cdrom" both select type
    // 5.
    if (equalsNoCase(entry.selector, name)) return DriveSelector{false, entry.type};
  }
  return std::nullopt;
}

std::string_view driveStatusName(unsigned long error) {
  switch (error) {
    case 0: return "READY";
    case kErrorPathNotFound: return "INVALID";
    case kErrorWriteProtect: return "READONLY";
    case kErrorNotReady: return "NOTREADY";
    // Only three errors have names; access denied (5), for one, gives "UNKNOWN".
    default: return "UNKNOWN";
  }
}

int32_t driveMapErrorCode(unsigned long error) {
  switch (error) {
    case kErrorAccessDenied: return 2;
    case kErrorAlreadyAssigned:
    case kErrorDeviceAlreadyRemembered: return 3;
    case kErrorBadDevice: return 4;
    case kErrorBadNetName: return 5;
    case kErrorInvalidPassword: return 6;
    // Codes 2 to 6 name particular failures, with two system errors sharing 3; every other error
    // is 1.
    default: return 1;
  }
}

std::optional<std::string_view> cdTrayAction(std::string_view action) {
  if (equalsNoCase(action, "open")) return "open";
  // Both spellings give "closed", the word cdTray puts in its door command.
  if (equalsNoCase(action, "close") || equalsNoCase(action, "closed")) return "closed";
  return std::nullopt;
}

}  // namespace wexlar
