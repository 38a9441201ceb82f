// The registry built-ins: read, write, delete and enumerate keys and values,
// in the local registry or another computer's. A root name that is not one
// of the five roots, and a value type a script cannot write, stop the script;
// every other failure is reported through the result and @error. Every key
// opened here is closed on every path, subkeys before the remote root they
// were opened under.
//
// The runner is a 64-bit program, so it sees the 64-bit registry view; the
// 32-bit programs' view of HKLM\Software is its Wow6432Node subkey.
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/registry_forms.h"
#include "platform/kernel_handles.h"

namespace wexlar {

namespace {

constexpr DWORD kKeyNameCapacity = 255;
constexpr DWORD kValueNameCapacity = 16383;

HKEY predefinedKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::Users: return HKEY_USERS;
  }
  return HKEY_CURRENT_USER;
}

// The root to work under: a predefined key of this computer, or the same key
// of the named computer, owned here and closed after its subkeys.
struct ConnectedRoot {
  HKEY key = nullptr;
  UniqueRegKey remote;

  bool connect(const RegistryKeyPath& path) {
    key = predefinedKey(path.root);
    if (path.computer.empty()) return true;
    if (RegConnectRegistryA(path.computer.c_str(), key, remote.receive()) != ERROR_SUCCESS) return false;
    key = remote.get();
    return true;
  }
};

// A key named by a script, its root and the subkey opened under it (declared
// in this order so the subkey closes first).
struct NamedKey {
  RegistryKeyPath path;
  ConnectedRoot root;
  UniqueRegKey key;
};

enum class Resolution { Resolved, Unreachable, ScriptStopped };

// Parses argument 0 as a key name and connects to its computer. A bad root
// raises the script error before anything is opened.
Resolution resolveKey(BuiltinCall& call, NamedKey& named) {
  std::optional<RegistryKeyPath> path = parseRegistryKeyPath(call.args[0].toText());
  if (!path) {
    call.scriptError(ScriptError::RegistryAccess);
    return Resolution::ScriptStopped;
  }
  named.path = std::move(*path);
  return named.root.connect(named.path) ? Resolution::Resolved : Resolution::Unreachable;
}

// The readers' start: the key of argument 0 opened for reading, or @error 1.
Resolution openForReading(BuiltinCall& call, NamedKey& named) {
  Resolution resolution = resolveKey(call, named);
  if (resolution == Resolution::Resolved &&
      RegOpenKeyExA(named.root.key, named.path.subkey.c_str(), 0, KEY_READ, named.key.receive()) !=
          ERROR_SUCCESS)
    resolution = Resolution::Unreachable;
  if (resolution == Resolution::Unreachable) call.setError(1);
  return resolution;
}

// Reads the value's data, `size` bytes as last asked, into `result` in its
// script form; false when the type has no script form or the data cannot be
// read (or is longer than the registry built-ins take).
bool readValue(HKEY key, const char* name, DWORD type, DWORD size, Variant& result) {
  if (type == REG_DWORD) {
    DWORD value = 0;
    size = sizeof value;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) {
      return false;
    }
    result.setDouble(static_cast<double>(value));
    return true;
  }
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_BINARY && type != REG_MULTI_SZ) return false;
  if (size > kRegistryDataLimit) return false;
  std::string data(size, '\0');
  // A value that grew since its size was asked fails here with "more data".
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
    return false;
  }
  data.resize(size);
  switch (type) {
    case REG_BINARY:
      result.setString(binaryToHexText({reinterpret_cast<const uint8_t*>(data.data()), data.size()}));
      break;
    case REG_MULTI_SZ:
      result.setString(multiStringToText(data));
      break;
    default:  // a string ends at its first NUL
      result.setString(std::string_view(data.c_str()));
      break;
  }
  return true;
}

int regRead(BuiltinCall& call) {
  call.result.setString("");
  NamedKey named;
  const Resolution opened = openForReading(call, named);
  if (opened != Resolution::Resolved) return opened == Resolution::ScriptStopped ? 1 : 0;
  const char* name = call.args[1].c_str();
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExA(named.key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
    call.setError(-1);
    return 0;
  }
  if (!readValue(named.key.get(), name, type, size, call.result)) return call.failText(-2);
  return 0;
}

// The data a value of `type` is written with, from the script's value;
// nothing when the value has no such form (bad hexadecimal text).
std::optional<std::string> encodeValue(RegistryWriteType type, const Variant& value) {
  switch (type) {
    case RegistryWriteType::Dword: {
      const int32_t number = value.toInt32();
      std::string data(sizeof number, '\0');
      std::memcpy(data.data(), &number, sizeof number);
      return data;
    }
    case RegistryWriteType::Binary:
      return hexTextToBinary(value.toText());
    case RegistryWriteType::MultiString:
      return textToMultiString(value.toText());
    case RegistryWriteType::String:
    case RegistryWriteType::ExpandString:
      break;
  }
  std::string data(value.toText());
  data.push_back('\0');
  return data;
}

// RegWrite(key) creates the key; RegWrite(key, name, type, value) also sets
// the value. The type and data are checked before anything is created, so a
// refused write leaves the registry as it was (data too long to read back:
// result 0, @error 1).
int regWrite(BuiltinCall& call) {
  const std::size_t count = call.args.size();
  if (count != 1 && count != 4) return call.returnInt(0);
  NamedKey named;
  std::optional<RegistryKeyPath> path = parseRegistryKeyPath(call.args[0].toText());
  if (!path) return call.scriptError(ScriptError::RegistryAccess);
  named.path = std::move(*path);

  std::optional<RegistryWriteType> type;
  std::optional<std::string> data;
  if (count == 4) {
    type = registryWriteTypeByName(call.args[2].toText());
    if (!type) return call.scriptError(ScriptError::RegistryAccess);
    data = encodeValue(*type, call.args[3]);
    if (!data) return call.returnInt(0);
    // Data RegRead would refuse (a string of kRegistryDataLimit characters
    // or more, with its NUL) is not written: a success must read back.
    if (data->size() > kRegistryDataLimit) return call.fail(1, 0);
  }

  if (!named.root.connect(named.path)) return call.returnInt(0);
  if (RegCreateKeyExA(named.root.key, named.path.subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, named.key.receive(), nullptr) != ERROR_SUCCESS) {
    return call.returnInt(0);
  }
  if (!type) return 0;
  if (RegSetValueExA(named.key.get(), call.args[1].c_str(), 0, static_cast<DWORD>(*type),
                     reinterpret_cast<const BYTE*>(data->data()), static_cast<DWORD>(data->size())) != ERROR_SUCCESS) {
    return call.returnInt(0);
  }
  return 0;
}

// Deletes every subkey below `key`, depth first. Always taking the first
// subkey works because each deletion moves the rest down.
bool deleteSubkeys(HKEY key) {
  char name[kKeyNameCapacity + 1];
  for (;;) {
    DWORD size = sizeof name;
    const LSTATUS status = RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return true;
    if (status != ERROR_SUCCESS) return false;
    UniqueRegKey child;
    if (RegOpenKeyExA(key, name, 0, KEY_READ, child.receive()) != ERROR_SUCCESS) return false;
    if (!deleteSubkeys(child.get())) return false;
    child.reset();
    if (RegDeleteKeyA(key, name) != ERROR_SUCCESS) return false;
  }
}

// RegDelete(key) deletes the key with its whole tree; RegDelete(key, name)
// deletes one value. Result 0 when there is nothing to delete, 2 when
// deleting failed.
int regDelete(BuiltinCall& call) {
  NamedKey named;
  const Resolution resolution = resolveKey(call, named);
  if (resolution == Resolution::ScriptStopped) return 1;
  if (resolution == Resolution::Unreachable) return call.returnInt(0);
  const bool deletesValue = call.args.has(1);
  // A root key itself cannot be deleted: refuse before emptying it.
  if (!deletesValue && named.path.subkey.empty()) return call.returnInt(2);
  if (RegOpenKeyExA(named.root.key, named.path.subkey.c_str(), 0, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                    named.key.receive()) != ERROR_SUCCESS) {
    return call.returnInt(0);
  }
  if (deletesValue) {
    const LSTATUS status = RegDeleteValueA(named.key.get(), call.args[1].c_str());
    if (status == ERROR_FILE_NOT_FOUND) return call.returnInt(0);
    if (status != ERROR_SUCCESS) return call.returnInt(2);
    return 0;
  }
  const bool emptied = deleteSubkeys(named.key.get());
  named.key.reset();
  if (!emptied || RegDeleteKeyA(named.root.key, named.path.subkey.c_str()) != ERROR_SUCCESS) {
    return call.returnInt(2);
  }
  return 0;
}

// RegEnumKey and RegEnumVal: the name of the instance-th (1-based) subkey or
// value, or "" with @error -1 when there is none.
template <bool kValues>
int regEnumerate(BuiltinCall& call) {
  call.result.setString("");
  NamedKey named;
  const Resolution opened = openForReading(call, named);
  if (opened != Resolution::Resolved) return opened == Resolution::ScriptStopped ? 1 : 0;
  const int32_t instance = call.args[1].toInt32();
  if (instance < 1) {
    call.setError(-1);
    return 0;
  }
  const DWORD index = static_cast<DWORD>(instance - 1);
  char name[(kValues ? kValueNameCapacity : kKeyNameCapacity) + 1];
  DWORD size = sizeof name;
  const LSTATUS status =
      kValues ? RegEnumValueA(named.key.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr)
              : RegEnumKeyExA(named.key.get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
  if (status != ERROR_SUCCESS) {
    call.setError(-1);
    return 0;
  }
  call.result.setString({name, size});
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"REGREAD", &regRead},
    {"REGWRITE", &regWrite},
    {"REGDELETE", &regDelete},
    {"REGENUMKEY", &regEnumerate<false>},
    {"REGENUMVAL", &regEnumerate<true>},
};

}  // namespace

std::span<const BuiltinDeclaration> registryBuiltins() { return kDeclarations; }

}  // namespace wexlar
