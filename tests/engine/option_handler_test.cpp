// The Opt handler on an engine of its own: where it puts the settings that
// the shell reads, and its status on an unknown name.
#include <gtest/gtest.h>

#include <string_view>

#include "core/variant_list.h"
#include "engine/application_state.h"
#include "engine/engine.h"
#include "engine/option_builtins.h"
#include "support/engine_probe.h"
#include "script/script_lines.h"
#include "support/capturing_host.h"

namespace wexlar {
namespace {

// Finds a handler by scanning optionBuiltins and looking up each declaration's index in
// builtinNames. The comparison is exact, so "OPT" must match the table's spelling. A name with no
// row gives nullptr.
BuiltinHandler handlerFor(std::string_view name) {
  for (const BuiltinDeclaration& declaration : optionBuiltins())
    if (name == builtinNames()[static_cast<size_t>(declaration.index)].name) return declaration.handler;
  return nullptr;
}

// Records what the Opt handler tells the shell.
class RecordingHost : public testing::CapturingHost {
 public:
  // The conditional picks which counter to increment, so each notice counts once, as either a hide
  // or a show.
  void trayIconHiddenChanged(bool hidden) override { ++(hidden ? hides : shows); }
  int hides = 0, shows = 0;
};

class OptionHandler : public ::testing::Test {
 protected:
  // host, lines and app are declared before engine, so they are built first and exist when the
  // engine is constructed with them. errorStdOut is set only after the engine exists.
  OptionHandler() : engine(lines, app, &host) { app.errorStdOut = true; }

  int call(const char* handlerName, const char* option, Variant value, Variant& result) {
    BuiltinHandler handler = handlerFor(handlerName);
    EXPECT_NE(handler, nullptr) << handlerName;
    if (!handler) return -1;
    VariantList args;
    args.append(Variant(option));
    args.append(std::move(value));
    // The context is handed the engine's error code as reached through EngineProbe, the same value
    // the tests inspect afterwards.
    BuiltinCall context(engine, args, result, EngineProbe::errorCode(engine));
    return handler(context);
  }

  RecordingHost host;
  ScriptLines lines;
  ApplicationState app;
  Engine engine;
};

// Opt returns the default 5, then WexlarSetOption returns the 20 that Opt stored, so both handlers
// reach engine.options.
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

// Hide, then show, then show again: the repeat sends no notice, so each counter ends at 1.
TEST_F(OptionHandler, TrayIconHideCallsTheShell) {
  Variant result;
  ASSERT_EQ(call("OPT", "TrayIconHide", Variant(int32_t{1}), result), 0);
  EXPECT_EQ(result.toInt32(), 0);
  ASSERT_EQ(call("OPT", "TrayIconHide", Variant(int32_t{0}), result), 0);
  EXPECT_EQ(result.toInt32(), 1);
  ASSERT_EQ(call("OPT", "TrayIconHide", Variant(int32_t{0}), result), 0);
  EXPECT_EQ(host.hides, 1);
  EXPECT_EQ(host.shows, 1);  // only a change reaches the shell
}

// An unknown name gives status 1, last error 139 and a stopping engine, while the soft error code
// stays 0.
TEST_F(OptionHandler, UnknownNameIsAScriptError) {
  Variant result;
  EXPECT_EQ(call("OPT", "NoSuchOption", Variant(int32_t{1}), result), 1);
  EXPECT_EQ(engine.lastError(), 139);
  EXPECT_EQ(EngineProbe::state(engine), kStateStopping);
  EXPECT_EQ(EngineProbe::errorCode(engine), 0);  // not a soft failure
}

}  // namespace
}  // namespace wexlar
