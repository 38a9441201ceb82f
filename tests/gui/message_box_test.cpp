// MsgBox driven from a helper thread: the button pressed, and the time-out.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>

#include "support/dialog_driver.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using namespace std::chrono;
using testing::DialogHelper;
using testing::pressDialogButton;
using testing::waitForOwnDialog;

// Each case presses one button and expects its ID back: IDYES 6, IDNO 7, IDCANCEL 2; a fourth
// argument, where given, does not change what is returned.
TEST(MsgBox, ReturnsTheButtonPressed) {
  const struct {
    const char* title;
    const char* script;
    int button;
    const char* output;
  } cases[] = {
      {"Box Yes", "ConsoleWrite(MsgBox(4, 'Box Yes', 'Press yes?'))", IDYES, "6"},
      {"Box No", "ConsoleWrite(MsgBox(4, 'Box No', 'Press no?', 30))", IDNO, "7"},
      {"Box Cancel", "ConsoleWrite(MsgBox(1, 'Box Cancel', 'Cancel it', 0))", IDCANCEL, "2"},
  };
  for (const auto& c : cases) {
    const std::string title = c.title;
    bool found = false;
    ScriptResult result;
    {
      // The helper lives in its own block, so it is gone before the expectations run, after
      // runScript has returned.
      DialogHelper helper([&] {
        HWND box = waitForOwnDialog(title);
        found = box != nullptr;
        if (box) pressDialogButton(box, c.button);
      });
      result = runScript(c.script);
    }
    EXPECT_TRUE(found) << title;
    EXPECT_EQ(result.output, c.output) << title;
  }
}

TEST(MsgBox, TimesOutWithMinusOneOnTime) {
  const auto start = steady_clock::now();
  // Flag 0 and a 1 s time-out with nobody pressing: MsgBox gives -1 and leaves @error at 0.
  const ScriptResult result = runScript("ConsoleWrite(MsgBox(0, 'Box Timed', 'Wait for me', 1) & '/' & @error)");
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_EQ(result.output, "-1/0");
  EXPECT_GE(elapsed, 1000);
  // The box ends within a generous margin of the second asked for.
  EXPECT_LT(elapsed, 1900) << "a 1 s time-out took " << elapsed << " ms";
  // The measured time is printed so that slow runs show in the log even when they pass.
  std::printf("MsgBox 1 s time-out returned after %lld ms\n", static_cast<long long>(elapsed));
}

TEST(MsgBox, AFractionalTimeOutCountsMilliseconds) {
  const auto start = steady_clock::now();
  // A time-out of 0.3 must last at least 300 ms, so the fraction is neither dropped nor read as an
  // instant time-out.
  const ScriptResult result = runScript("ConsoleWrite(MsgBox(0, 'Box Short', 'Short', 0.3))");
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_EQ(result.output, "-1");
  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 1200);
}

}  // namespace
}  // namespace wexlar
