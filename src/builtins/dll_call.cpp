// DllCall: loads a library, finds the function (trying the name with "A"
// appended when the plain name is missing), converts each (type, value) pair
// to a 64-bit argument slot, calls it and returns [return value, argument 1,
// …, argument n] read back after the call, so data written through pointer
// arguments reaches the script. Unknown type names give 0 before anything is
// loaded; a library or function that cannot be found gives 0 with @error 1.
#include <windows.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "builtins/builtin_families.h"
#include "builtins/dll_types.h"
#include "core/array_ops.h"
#include "platform/kernel_handles.h"
#include "platform/native_call.h"

namespace wexlar {

namespace {

// A text argument's buffer is large enough for the function to write a longer
// text than the one passed.
constexpr std::size_t kMinTextBuffer = 65536;

// One argument while the call runs: its type, and the storage the slot's
// value or address comes from.
struct PreparedArgument {
  DllType type;
  uint64_t cell = 0;       // the value, or the cell whose address is passed
  std::vector<char> text;  // the text buffer, one byte longer than offered so it always ends
  void* handle = nullptr;
};

// Puts `value` in the low bytes of `cell`, as a callee reading a T finds it.
template <class T>
void storeIn(uint64_t& cell, T value) {
  std::memcpy(&cell, &value, sizeof value);
}

// Stores `value` in a cell laid out as `kind` (the bytes the callee reads).
void storeCell(DllValueKind kind, const Variant& value, uint64_t& cell) {
  switch (kind) {
    case DllValueKind::Short: storeIn(cell, static_cast<int16_t>(value.toInt32())); break;
    case DllValueKind::Int32: storeIn(cell, value.toInt32()); break;
    case DllValueKind::UInt32: storeIn(cell, static_cast<uint32_t>(value.toInt64())); break;
    case DllValueKind::Float: storeIn(cell, static_cast<float>(value.toDouble())); break;
    case DllValueKind::Double: cell = std::bit_cast<uint64_t>(value.toDouble()); break;
    default: cell = static_cast<uint64_t>(value.toInt64()); break;
  }
}

// The value of type T at `address`, which need not be aligned for T.
template <class T>
T loadAt(const void* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

// The script value of the bytes at `address`, read as `kind`.
void readCell(DllValueKind kind, const void* address, Variant& out) {
  switch (kind) {
    case DllValueKind::Short: out.setInt32(loadAt<int16_t>(address)); return;
    case DllValueKind::Int32: out.setInt32(loadAt<int32_t>(address)); return;
    case DllValueKind::UInt32: out.setInt64(loadAt<uint32_t>(address)); return;
    case DllValueKind::Float: out.setDouble(loadAt<float>(address)); return;
    case DllValueKind::Double: out.setDouble(loadAt<double>(address)); return;
    case DllValueKind::Handle: out.setHandle(loadAt<void*>(address)); return;
    default: out.setInt64(loadAt<int64_t>(address)); return;
  }
}

uint64_t prepareSlot(PreparedArgument& argument, const Variant& value) {
  switch (argument.type.kind) {
    case DllValueKind::Handle:
      argument.handle = value.asHandle();
      return reinterpret_cast<uint64_t>(argument.handle);
    case DllValueKind::Text: {
      const std::string_view text = value.toText();
      argument.text.assign(std::max(text.size() + 1, kMinTextBuffer) + 1, '\0');
      std::memcpy(argument.text.data(), text.data(), text.size());
      return reinterpret_cast<uint64_t>(argument.text.data());
    }
    default:
      storeCell(argument.type.kind, value, argument.cell);
      return argument.type.byAddress ? reinterpret_cast<uint64_t>(&argument.cell) : argument.cell;
  }
}

void readArgumentBack(const PreparedArgument& argument, Variant& out) {
  switch (argument.type.kind) {
    case DllValueKind::Handle: out.setHandle(argument.handle); return;
    case DllValueKind::Text: out.setString(argument.text.data()); return;
    default: readCell(argument.type.kind, &argument.cell, out); return;
  }
}

void readReturnValue(const DllType& type, const NativeResult& returned, Variant& out) {
  const auto address = reinterpret_cast<const void*>(returned.integer);
  if (type.kind == DllValueKind::None) {
    out.setInt32(0);
  } else if (type.kind == DllValueKind::Text) {
    // The text belongs to the library; it is copied, never released.
    out.setString(address ? static_cast<const char*>(address) : "");
  } else if (type.byAddress) {
    if (address)
      readCell(type.kind, address, out);
    else
      out.setInt32(0);  // nothing to read at a null address
  } else if (type.kind == DllValueKind::Float || type.kind == DllValueKind::Double) {
    readCell(type.kind, &returned.floating, out);
  } else if (type.kind == DllValueKind::Handle) {
    out.setHandle(reinterpret_cast<void*>(returned.integer));
  } else {
    readCell(type.kind, &returned.integer, out);
  }
}

int dllCall(BuiltinCall& call) {
  const std::size_t pairTexts = call.args.size() - 3;
  if (pairTexts % 2 != 0) return call.scriptError(ScriptError::WrongArgumentCount);
  const std::size_t count = pairTexts / 2;

  // Every type is known before anything is loaded.
  const std::optional<DllType> returnType = parseDllType(call.args[1].toText());
  if (!returnType) return call.returnInt(0);
  std::vector<PreparedArgument> arguments(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<DllType> type = parseDllType(call.args[3 + 2 * i].toText());
    if (!type || type->kind == DllValueKind::None) return call.returnInt(0);
    arguments[i].type = *type;
  }

  const UniqueModule library(LoadLibraryA(call.args[0].c_str()));
  if (!library) return call.fail(1, 0);
  std::string name(call.args[2].toText());
  FARPROC function = GetProcAddress(library.get(), name.c_str());
  if (!function) {
    name += 'A';
    function = GetProcAddress(library.get(), name.c_str());
  }
  if (!function) return call.fail(1, 0);

  std::vector<uint64_t> slots(count);
  for (std::size_t i = 0; i < count; ++i) slots[i] = prepareSlot(arguments[i], call.args[4 + 2 * i]);

  const NativeResult returned = callNative(reinterpret_cast<const void*>(function), slots);

  // Read everything back while the library is still loaded: a returned text
  // may live in it.
  Variant result;
  ArrayValue* array = makeVector(result, static_cast<int32_t>(count + 1));
  if (!array) return call.returnInt(0);
  readReturnValue(*returnType, returned, *vectorElement(result, 0));
  for (std::size_t i = 0; i < count; ++i)
    readArgumentBack(arguments[i], *vectorElement(result, static_cast<int32_t>(i + 1)));
  call.result = std::move(result);
  return 0;
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"DLLCALL", &dllCall},
};

}  // namespace

std::span<const BuiltinDeclaration> dllBuiltins() { return kDeclarations; }

}  // namespace wexlar
