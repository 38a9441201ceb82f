#pragma once
// The type names a DllCall declares for its return value and each argument,
// and what each means for a 64-bit call: how wide the machine value is,
// whether it travels in a floating-point register, and whether the function
// gets the value itself or the address of a private cell holding it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace wexlar {

enum class DllValueKind : uint8_t {
  Handle,  // a window handle (only a Handle value passes one)
  Text,    // the address of a private, writable copy of the text
  Int32,
  UInt32,
  Int64,
  Short,   // the low 16 bits, sign-extended when read
  Pointer, // an address written as a number (64 bits)
  Float,
  Double,
  None,    // return type only: nothing is returned
};

struct DllType {
  DllValueKind kind = DllValueKind::Int32;
  // The function receives the address of a cell holding the value (the
  // "_ptr" forms); as a return type, the value is read at the returned address.
  bool byAddress = false;

  friend bool operator==(const DllType&, const DllType&) = default;
};

// The type named `name` (compared without regard to case), or nothing for an
// unknown name. A name beginning with "str" is the text type, whatever follows.
std::optional<DllType> parseDllType(std::string_view name);

}  // namespace wexlar
