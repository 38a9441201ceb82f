#pragma once
// The registry built-ins' text forms, apart from the system calls: how a key
// is named ("\\computer\HKLM\sub\key"), which value types a script may write
// and how values travel between registry data and script text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wexlar {

enum class RegistryRoot : uint8_t { LocalMachine, ClassesRoot, CurrentConfig, CurrentUser, Users };

// A key as a script names it. `computer` is empty for the local registry.
struct RegistryKeyPath {
  std::string computer;
  RegistryRoot root = RegistryRoot::CurrentUser;
  std::string subkey;  // without trailing backslashes; may be empty
};

// The root by its long or short name, in any letter case.
std::optional<RegistryRoot> registryRootByName(std::string_view name);

// Splits a key name into computer, root and subkey; nothing when the root is
// not a known root name.
std::optional<RegistryKeyPath> parseRegistryKeyPath(std::string_view text);

// The value types a script can write, with their registry type codes.
enum class RegistryWriteType : uint32_t {
  String = 1,          // REG_SZ
  ExpandString = 2,    // REG_EXPAND_SZ
  Binary = 3,          // REG_BINARY
  Dword = 4,           // REG_DWORD
  MultiString = 7,     // REG_MULTI_SZ
};

// The type by its name ("REG_SZ", ...), in any letter case.
std::optional<RegistryWriteType> registryWriteTypeByName(std::string_view name);

// The largest data the registry built-ins read or write in one value.
inline constexpr std::size_t kRegistryDataLimit = 65535;

// Registry bytes as upper-case hexadecimal text, two digits per byte.
std::string binaryToHexText(std::span<const uint8_t> bytes);

// Hexadecimal text (either case, two digits per byte) as bytes, of which at
// most kRegistryDataLimit are kept. Nothing for an odd length or a character
// that is not a hexadecimal digit.
std::optional<std::string> hexTextToBinary(std::string_view text);

// Multi-string data as script text: trailing NULs dropped, every other NUL a
// line feed.
std::string multiStringToText(std::string_view data);

// Script text as multi-string data: at most kRegistryDataLimit characters,
// line feeds become NULs and two NULs end the list; an empty text gives no
// bytes at all (an empty list).
std::string textToMultiString(std::string_view text);

}  // namespace wexlar
