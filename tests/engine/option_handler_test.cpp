// The Opt handler on an engine of its own: where it puts the settings that
// the shell reads, and its status on an unknown name.
#include <gtest/gtest.h>

#include <string_view>

#include "builtins/builtin_families.h"
#include "core/variant_list.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "script/script_lines.h"

namespace wexlar {
namespace {

BuiltinHandler handlerFor(std::string_view name) {
  for (const BuiltinBinding& binding : optionBuiltinBindings())
    if (name == binding.name) return binding.handler;
  return nullptr;
}

class OptionHandler : public ::testing::Test {
 protected:
  OptionHandler() : engine(lines, app) {
    app.errorStdOut = true;
    engine.outputSink = [this](std::string_view s) { output.append(s); };
  }

  int call(const char* handlerName, const char* option, Variant value, Variant& result) {
    BuiltinHandler handler = handlerFor(handlerName);
    EXPECT_NE(handler, nullptr) << handlerName;
    if (!handler) return -1;
    VariantList args;
    args.append(Variant(option));
    args.append(std::move(value));
    return handler(engine, args, result);
  }

  ScriptLines lines;
  ApplicationState app;
  Engine engine;
  std::string output;
};

TEST_F(OptionHandler, BothNamesReachTheSameOptions) {
  Variant result;
  ASSERT_EQ(call("OPT", "SendKeyDelay", Variant(int32_t{20}), result), 0);
  EXPECT_EQ(result.toInt32(), 5);
  ASSERT_EQ(call("WEXLARSETOPTION", "SendKeyDelay", Variant(int32_t{30}), result), 0);
  EXPECT_EQ(result.toInt32(), 20);
  EXPECT_EQ(engine.options.sendKeyDelay, 30);
}

TEST_F(OptionHandler, TrayIconDebugReachesTheShellState) {
  Variant result;
  ASSERT_EQ(call("OPT", "TrayIconDebug", Variant(int32_t{1}), result), 0);
  EXPECT_TRUE(app.trayIconDebug);
  ASSERT_EQ(call("OPT", "TrayIconDebug", Variant(int32_t{0}), result), 0);
  EXPECT_EQ(result.toInt32(), 1);
  EXPECT_FALSE(app.trayIconDebug);
}

TEST_F(OptionHandler, TrayIconHideCallsTheShell) {
  int hides = 0, shows = 0;
  engine.options.applyTrayIconHidden = [&](bool hidden) { ++(hidden ? hides : shows); };
  Variant result;
  ASSERT_EQ(call("OPT", "TrayIconHide", Variant(int32_t{1}), result), 0);
  EXPECT_EQ(result.toInt32(), 0);
  ASSERT_EQ(call("OPT", "TrayIconHide", Variant(int32_t{0}), result), 0);
  EXPECT_EQ(result.toInt32(), 1);
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(shows, 1);
}

TEST_F(OptionHandler, UnknownNameIsAScriptError) {
  Variant result;
  EXPECT_EQ(call("OPT", "NoSuchOption", Variant(int32_t{1}), result), 1);
  EXPECT_EQ(engine.lastError, 139);
  EXPECT_EQ(engine.state, kStateStopping);
  EXPECT_EQ(engine.errorCode, 0);  // not a soft failure
}

}  // namespace
}  // namespace wexlar
