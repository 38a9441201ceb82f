#pragma once
// The drive built-ins' names and codes, apart from the system calls: drive
// paths, the type, selector and status names, the network mapping errors and
// the CD tray actions. Codes are the system's own numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexlar {

// The system's drive type codes.
inline constexpr unsigned kDriveUnknown = 0;
inline constexpr unsigned kDriveNoRootDir = 1;
inline constexpr unsigned kDriveRemovable = 2;
inline constexpr unsigned kDriveFixed = 3;
inline constexpr unsigned kDriveRemote = 4;
inline constexpr unsigned kDriveCdrom = 5;
inline constexpr unsigned kDriveRamdisk = 6;

// A drive path as the system's volume calls want it: ending in a backslash,
// so "C:" and "C:\" name the same drive.
std::string driveRootPath(std::string_view path);

// The type's name; nothing for a path that is no drive root.
std::optional<std::string_view> driveTypeName(unsigned type);

// Which drives DriveGetDrive lists: every drive, or those of one type.
struct DriveSelector {
  bool all = false;
  unsigned type = kDriveUnknown;
  bool matches(unsigned driveType) const noexcept {
    return driveType != kDriveNoRootDir && (all || driveType == type);
  }
};

// The selector by name, in any letter case; nothing for an unknown name.
std::optional<DriveSelector> driveSelectorByName(std::string_view name);

// The status name for the error of a free-space query (0: success).
std::string_view driveStatusName(unsigned long error);

// DriveMapAdd's @error for the error of a connection attempt.
int32_t driveMapErrorCode(unsigned long error);

// The tray action sent for an action name ("open", or "close"/"closed" as
// "closed"), in any letter case; nothing for any other name.
std::optional<std::string_view> cdTrayAction(std::string_view action);

}  // namespace wexlar
