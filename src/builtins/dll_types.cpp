// The DllCall type table. "hwnd" and the "str…" prefix are tested first, so a
// name such as "string" is the text type; the rest must match a row exactly.
#include "builtins/dll_types.h"

#include "platform/ascii.h"

namespace wexlar {

namespace {

struct TypeRow {
  std::string_view name;
  DllType type;
};

constexpr TypeRow kTypeRows[] = {
    {"int", {DllValueKind::Int32, false}},
    {"long", {DllValueKind::Int32, false}},
    {"int_ptr", {DllValueKind::Int32, true}},
    {"long_ptr", {DllValueKind::Int32, true}},
    {"short", {DllValueKind::Short, false}},
    {"short_ptr", {DllValueKind::Short, true}},
    {"ptr", {DllValueKind::Pointer, false}},
    {"none", {DllValueKind::None, false}},
    {"int64", {DllValueKind::Int64, false}},
    {"int64_ptr", {DllValueKind::Int64, true}},
    {"uint", {DllValueKind::UInt32, false}},
    {"uint_ptr", {DllValueKind::UInt32, true}},
    {"float", {DllValueKind::Float, false}},
    {"float_ptr", {DllValueKind::Float, true}},
    {"double", {DllValueKind::Double, false}},
    {"double_ptr", {DllValueKind::Double, true}},
};

}  // namespace

std::optional<DllType> parseDllType(std::string_view name) {
  if (equalsNoCase(name, "hwnd")) return DllType{DllValueKind::Handle, false};
  if (startsWithNoCase(name, "str")) return DllType{DllValueKind::Text, false};
  for (const TypeRow& row : kTypeRows) {
    if (equalsNoCase(name, row.name)) return row.type;
  }
  return std::nullopt;
}

}  // namespace wexlar
