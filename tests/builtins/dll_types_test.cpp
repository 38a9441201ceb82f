// The DllCall type names: every name of the table, its case-insensitivity,
// the "str" prefix rule, the added 64-bit and floating types, and names that
// are not types.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "builtins/dll_types.h"

namespace wexlar {
namespace {

struct TypeCase {
  const char* name;
  // nullopt marks a name that is no type.
  std::optional<DllType> type;
};

using K = DllValueKind;

class DllTypeName : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DllTypeName, ParsesToItsType) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(parseDllType(c.name), c.type) << c.name;
}

// Names match regardless of case. Names beginning "str" are text, so "String" and "str_ptr" count
// but "st" does not. "long" is Int32 like "int", and hwnd has no _ptr form. Spaces around a name
// are not trimmed, so " int" and "int " are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, DllTypeName,
    ::testing::Values(TypeCase{"hwnd", DllType{K::Handle, false}}, TypeCase{"HWND", DllType{K::Handle, false}},
                      TypeCase{"str", DllType{K::Text, false}}, TypeCase{"String", DllType{K::Text, false}},
                      TypeCase{"str_ptr", DllType{K::Text, false}}, TypeCase{"int", DllType{K::Int32, false}},
                      TypeCase{"Long", DllType{K::Int32, false}}, TypeCase{"int_ptr", DllType{K::Int32, true}},
                      TypeCase{"LONG_PTR", DllType{K::Int32, true}}, TypeCase{"short", DllType{K::Short, false}},
                      TypeCase{"short_ptr", DllType{K::Short, true}}, TypeCase{"ptr", DllType{K::Pointer, false}},
                      TypeCase{"none", DllType{K::None, false}}, TypeCase{"int64", DllType{K::Int64, false}},
                      TypeCase{"int64_ptr", DllType{K::Int64, true}}, TypeCase{"uint", DllType{K::UInt32, false}},
                      TypeCase{"uint_ptr", DllType{K::UInt32, true}}, TypeCase{"float", DllType{K::Float, false}},
                      TypeCase{"Float_Ptr", DllType{K::Float, true}}, TypeCase{"double", DllType{K::Double, false}},
                      TypeCase{"double_ptr", DllType{K::Double, true}}, TypeCase{"", std::nullopt},
                      TypeCase{"st", std::nullopt}, TypeCase{"integer", std::nullopt},
                      TypeCase{"hwnd_ptr", std::nullopt}, TypeCase{"char", std::nullopt},
                      TypeCase{" int", std::nullopt}, TypeCase{"int ", std::nullopt}),
    [](const ::testing::TestParamInfo<TypeCase>& info) {
      // Test names may hold only letters, digits and underscores and must not be empty. Other
      // characters become "_", and the index prefix gives the empty name a usable label.
      std::string name = std::to_string(info.index) + "_";
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace wexlar
