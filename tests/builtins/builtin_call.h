#pragma once
// Calls a built-in's handler straight from the built-in table, with argument
// values of any type, and records the result and @error, as the dispatcher
// would after checking the argument count.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/array_value.h"
#include "core/variant.h"
#include "core/variant_list.h"
#include "engine/application_state.h"
#include "engine/builtin_table.h"
#include "engine/engine.h"
#include "support/engine_probe.h"
#include "script/builtin_names.h"
#include "script/script_lines.h"

namespace wexlar::testing {

inline Variant I(std::int32_t v) { return Variant(v); }
inline Variant L(std::int64_t v) { return Variant(v); }
inline Variant D(double v) { return Variant(v); }
inline Variant S(std::string_view v) { return Variant(v); }
// A one-dimensional array of `size` Int32 0 elements.
inline Variant A(std::int32_t size = 1) {
  Variant v;
  const std::int32_t sizes[] = {size};
  v.makeArray().allocate(sizes);
  return v;
}
inline Variant H(std::uintptr_t v) {
  Variant h;
  h.setHandle(reinterpret_cast<void*>(v));
  return h;
}

// One row of a table: built-in, arguments, expected result type, its string
// form, and @error.
struct BuiltinCase {
  const char* name;
  std::vector<Variant> args;
  VariantType type;
  std::string text;
  std::int32_t error = 0;
};

class BuiltinCallTest : public ::testing::Test {
 protected:
  // Runs the handler; returns its status.
  int call(std::string_view upperName, const std::vector<Variant>& values, Variant& result) {
    const int index = findBuiltin(upperName);
    EXPECT_GE(index, 0) << upperName;
    if (index < 0) return -1;
    const BuiltinEntry& entry = builtinTable()[static_cast<std::size_t>(index)];
    EXPECT_NE(entry.handler, nullptr) << upperName;
    if (!entry.handler) return -1;
    VariantList args;
    for (const Variant& v : values) args.append(v);
    result.setInt32(1);
    EngineProbe::errorCode(engine) = 0;
    EngineProbe::extendedCode(engine) = 0;
    BuiltinCall context(engine, args, result, EngineProbe::errorCode(engine));
    return entry.handler(context);
  }

  void expectCases(const std::vector<BuiltinCase>& cases) {
    for (const BuiltinCase& c : cases) {
      Variant result;
      std::string label = c.name;
      for (const Variant& a : c.args) label += std::string(" [") + std::string(a.toText()) + "]";
      ASSERT_EQ(call(c.name, c.args, result), 0) << label;
      EXPECT_EQ(result.type(), c.type) << label;
      EXPECT_EQ(result.toText(), c.text) << label;
      EXPECT_EQ(engine.errorCode(), c.error) << label;
    }
  }

  ScriptLines lines;
  ApplicationState app;
  Engine engine{lines, app};
};

}  // namespace wexlar::testing
