/*
 * Converts between script text and the registry's own forms. Two tables map root names and
 * value-type names to their enums, matched in any letter case. parseRegistryKeyPath uses
 * registryRootByName to split a key name into computer, root and subkey. The data converters turn
 * binary and multi-string data into script text and back; on the way into the registry,
 * hexTextToBinary and textToMultiString keep at most kRegistryDataLimit bytes of the input.
 */
#include "builtins/registry_forms.h"

#include <algorithm>

#include "platform/ascii.h"

namespace wexlar {

namespace {

struct RootName {
  std::string_view name;
  RegistryRoot root;
};

constexpr RootName kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine}, {"HKLM", RegistryRoot::LocalMachine},
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},   {"HKCR", RegistryRoot::ClassesRoot},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig}, {"HKCC", RegistryRoot::CurrentConfig},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},   {"HKCU", RegistryRoot::CurrentUser},
    {"HKEY_USERS", RegistryRoot::Users},                {"HKU", RegistryRoot::Users},
};

struct TypeName {
  std::string_view name;
  RegistryWriteType type;
};

constexpr TypeName kTypeNames[] = {
    {"REG_SZ", RegistryWriteType::String},
    {"REG_EXPAND_SZ", RegistryWriteType::ExpandString},
    {"REG_BINARY", RegistryWriteType::Binary},
    {"REG_DWORD", RegistryWriteType::Dword},
    {"REG_MULTI_SZ", RegistryWriteType::MultiString},
};

// Gives -1 for any byte that is not a hexadecimal digit, so that hexTextToBinary can reject the
// whole text.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<RegistryRoot> registryRootByName(std::string_view name) {
  for (const RootName& entry : kRootNames) {
    if (equalsNoCase(entry.name, name)) return entry.root;
  }
  return std::nullopt;
}

// Example: "\\srv\HKLM\Software\" gives computer "srv", then rest "HKLM\Software\", so root
// LocalMachine, and subkey "Software" once the trailing backslash is trimmed.
std::optional<RegistryKeyPath> parseRegistryKeyPath(std::string_view text) {
  RegistryKeyPath path;
  std::string_view rest = text;
  if (rest.starts_with("\\\\")) {
    rest.remove_prefix(2);
    const std::size_t end = rest.find('\\');
    // A computer name with nothing after it leaves the whole text as the
    // root, which then fails as one.
    if (end != std::string_view::npos) {
      path.computer.assign(rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
  }
  const std::size_t slash = rest.find('\\');
  // With no backslash left, substr(0, npos) is the whole rest, so "HKCU" alone names the root with
  // an empty subkey.
  const std::optional<RegistryRoot> root = registryRootByName(rest.substr(0, slash));
  if (!root) return std::nullopt;
  path.root = *root;
  if (slash != std::string_view::npos) {
    std::string_view subkey = rest.substr(slash + 1);
    while (subkey.ends_with('\\')) subkey.remove_suffix(1);
    path.subkey.assign(subkey);
  }
  return path;
}

std::optional<RegistryWriteType> registryWriteTypeByName(std::string_view name) {
  for (const TypeName& entry : kTypeNames) {
    if (equalsNoCase(entry.name, name)) return entry.type;
  }
  return std::nullopt;
}

std::string binaryToHexText(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    // The high nibble comes first: byte 0x3A becomes "3A".
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

std::optional<std::string> hexTextToBinary(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  // The whole text is checked, so a bad digit past the kept part still
  // writes nothing.
  std::string bytes;
  // The capacity is capped so that oversized text reserves no more than the bytes that are kept.
  bytes.reserve(std::min(text.size() / 2, kRegistryDataLimit));
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexDigitValue(text[i]);
    const int low = hexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Example: "0aFF" gives 0*16+10 = 0x0A, then 15*16+15 = 255.
    if (bytes.size() < kRegistryDataLimit) bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

std::string multiStringToText(std::string_view data) {
  while (data.ends_with('\0')) data.remove_suffix(1);
  std::string text(data);
  // Example: "a\0b\0\0" loses its trailing NULs to become "a\0b", then reads "a\nb".
  std::replace(text.begin(), text.end(), '\0', '\n');
  return text;
}

std::string textToMultiString(std::string_view text) {
  // An empty text gives zero bytes rather than two NULs.
  if (text.empty()) return {};
  std::string data(text.substr(0, kRegistryDataLimit));
  std::replace(data.begin(), data.end(), '\n', '\0');
  // The first NUL ends the last string and the second ends the list.
  data.append(2, '\0');
  return data;
}

}  // namespace wexlar
