#pragma once
// The user-function table, built once by the pre-pass from the `Func` lines:
// name (upper case), the `Func` and `EndFunc` lines, and the parameters read
// from the `Func` line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/variant.h"
#include "engine/macro_entry.h"

namespace wexlar {

struct UserParameter {
  std::string name;  // as written, without `$`
  bool byRef = false;
  int32_t nameId = -1;  // in the engine's name table
  // `= value` on the Func line: a literal, or a macro read at each call.
  bool hasDefault = false;
  Variant defaultValue;
  const MacroEntry* defaultMacro = nullptr;
};

struct UserFunction {
  std::string name;  // upper case
  int funcLine = 0;
  int paramCount = 0;
  int requiredCount = 0;  // the parameters before the first with a default
  int endLine = 0;
  std::vector<UserParameter> params;
};

class UserFunctionTable {
 public:
  // Appends the entry (its name upper-cased); ignored for a name already held.
  void addFunction(UserFunction entry);
  // Case-insensitive look-up; nullptr when there is no such function.
  const UserFunction* findFunction(std::string_view name) const;
  // Look-up of a name that is upper case already (FunctionName tokens).
  const UserFunction* findUpper(std::string_view upper) const {
    const int32_t row = rowOfUpper(upper);
    return row < 0 ? nullptr : &functions_[static_cast<size_t>(row)];
  }
  // The row of an upper-case name, or -1; rows never change once the table
  // is built, so a call site may keep one.
  int32_t rowOfUpper(std::string_view upper) const {
    auto it = index_.find(upper);
    return it == index_.end() ? -1 : static_cast<int32_t>(it->second);
  }
  const UserFunction& at(int32_t row) const { return functions_[static_cast<size_t>(row)]; }
  size_t size() const { return functions_.size(); }
  void clear();

 private:
  std::vector<UserFunction> functions_;  // in order of definition
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

}  // namespace wexlar
