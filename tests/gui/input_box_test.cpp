// InputBox driven from a helper thread: the typed answer, the default, a
// cancel, the time-out, the options and the placement.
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

// The tests reach the box's answer field and its prompt text through these two control IDs.
constexpr int kEditId = 1001;
constexpr int kPromptId = 1002;

// A failed send leaves the zero-filled buffer untouched, so a missing control gives an empty
// string; longer text is cut to 511 characters plus the terminator.
std::string itemText(HWND dialog, int id) {
  char text[512] = {};
  SendMessageA(GetDlgItem(dialog, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

// Runs `script` while `drive` handles the box titled `title`; false in
// `seen` when the box never came.
ScriptResult runWithBox(const char* script, const std::string& title, const std::function<void(HWND)>& drive,
                        bool& seen) {
  // The lambda runs on the helper's thread while runScript blocks on the box; it captures `title`,
  // `drive` and `seen` by reference, and all of them live for this whole call.
  DialogHelper helper([&] {
    HWND box = waitForOwnDialog(title);
    seen = box != nullptr;
    if (box) drive(box);
  });
  return runScript(script);
}

TEST(InputBox, ReturnsTheTypedAnswerTheDefaultOrACancel) {
  // Each case gives the title the helper waits for, the text to put in the field, the button to
  // press and the expected output, which joins the answer and @error with a slash.
  const struct {
    const char* title;
    const char* script;
    const char* typed;  // nullptr: leave the field as it is
    int button;
    const char* output;
  } cases[] = {
      {"IB Typed", "$a = InputBox('IB Typed', 'Your name?', 'def')\nConsoleWrite($a & '/' & @error)", "typed answer",
       IDOK, "typed answer/0"},
      {"IB Default", "$a = InputBox('IB Default', 'Keep it')\nConsoleWrite($a & '/' & @error)", nullptr, IDOK, "/0"},
      {"IB Keep", "$a = InputBox('IB Keep', 'Keep it', 'kept')\nConsoleWrite($a & '/' & @error)", nullptr, IDOK,
       "kept/0"},
      {"IB Cancel", "$a = InputBox('IB Cancel', 'Cancel', 'x')\nConsoleWrite($a & '/' & @error)", "ignored",
       IDCANCEL, "/1"},
  };
  for (const auto& c : cases) {
    bool seen = false;
    std::string prompt;
    // The prompt is read before anything else, so a box shown without its prompt text fails the
    // test.
    const ScriptResult result = runWithBox(c.script, c.title, [&](HWND box) {
      prompt = itemText(box, kPromptId);
      // WM_SETTEXT replaces the whole field; with `typed` null the default stays, giving 'kept/0'
      // for a default of 'kept' and '/0' when no default is given.
      if (c.typed) SendMessageA(GetDlgItem(box, kEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.typed));
      pressDialogButton(box, c.button);
    }, seen);
    EXPECT_TRUE(seen) << c.title;
    EXPECT_EQ(result.output, c.output) << c.title;
    EXPECT_FALSE(prompt.empty()) << c.title;
  }
}

TEST(InputBox, TimesOutWithErrorTwoEvenWhileTyping) {
  bool seen = false;
  const auto start = steady_clock::now();
  // The last argument, 1, is the time-out in seconds; the helper types but presses nothing, so
  // only the time-out can end the box, with an empty answer and @error 2.
  const ScriptResult result = runWithBox(
      "$a = InputBox('IB Time', 'Hurry', 'x', '', -1, -1, -1, -1, 1)\nConsoleWrite($a & '/' & @error)", "IB Time",
      [](HWND box) { SendMessageA(GetDlgItem(box, kEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typing")); },
      seen);
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_TRUE(seen);
  EXPECT_EQ(result.output, "/2");
  EXPECT_GE(elapsed, 1000);
  // The loose 8000 ms ceiling still fails a box whose countdown stopped once typing began.
  EXPECT_LT(elapsed, 8000);
}

TEST(InputBox, MandatoryRefusesAnEmptyAnswerAndTheLengthAndMaskApply) {
  // The first option character is the password character (a space for none), M makes an answer
  // mandatory and the number caps its length.
  const struct {
    const char* title;
    const char* script;
    char mask;
  } cases[] = {
      {"IB Plain", "ConsoleWrite(InputBox('IB Plain', 'p', '', ' M10') & '/' & @error)", 0},
      {"IB Mask", "ConsoleWrite(InputBox('IB Mask', 'p', '', '*M10') & '/' & @error)", '*'},
  };
  for (const auto& c : cases) {
    bool seen = false, stayedAfterEmptyOk = false;
    // `mask` starts at -1 so a box that never appeared cannot meet the plain case's zero
    // expectation.
    LRESULT limit = 0, mask = -1;
    const ScriptResult result = runWithBox(c.script, c.title, [&](HWND box) {
      HWND edit = GetDlgItem(box, kEditId);
      limit = SendMessageA(edit, EM_GETLIMITTEXT, 0, 0);
      mask = SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0);
      // WM_COMMAND is sent directly because SendMessage runs the handler before returning, so the
      // box's state can be read at once; with an empty field and M given it must stay open.
      SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      stayedAfterEmptyOk = IsWindow(box) && IsWindowVisible(box);
      // Ten characters exactly fill the limit of 10, so the next OK is accepted and the whole text
      // comes back.
      SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0123456789"));
      pressDialogButton(box, IDOK);
    }, seen);
    EXPECT_TRUE(seen) << c.title;
    EXPECT_TRUE(stayedAfterEmptyOk) << c.title;
    EXPECT_EQ(limit, 10) << c.title;
    EXPECT_EQ(mask, c.mask) << c.title;
    EXPECT_EQ(result.output, "0123456789/0") << c.title;
  }
}

// Q is not an option letter: the call must give an empty string with @error 3, and no helper is
// there to close a box, hence the 5000 ms bound.
TEST(InputBox, AnUnknownOptionLetterFailsWithoutADialog) {
  const auto start = steady_clock::now();
  const ScriptResult result = runScript("ConsoleWrite('[' & InputBox('IB Bad', 'p', 'd', ' M5Q') & ']' & @error)");
  EXPECT_EQ(result.output, "[]3");
  EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 5000);
}

// Five arguments give a width without a height, and seven a left without a top; each must end as a
// script error, not as a failed call.
TEST(InputBox, FiveOrSevenArgumentsAreAScriptError) {
  for (const char* script : {"InputBox('a', 'b', 'c', '', 100)", "InputBox('a', 'b', 'c', '', 100, 100, 5)"}) {
    const ScriptResult result = runScript(script);
    EXPECT_EQ(result.lastError, 112) << script;
  }
}

// Width 400, height 250, left 0, top 0 are checked against the outer rectangle, frame included;
// Cancel leaves an empty answer and @error 1, so only "1" is printed.
TEST(InputBox, GivenSizeAndCornerPosition) {
  bool seen = false;
  RECT rect{};
  const ScriptResult result = runWithBox(
      "ConsoleWrite(InputBox('IB Corner', 'p', '', '', 400, 250, 0, 0) & @error)", "IB Corner",
      [&](HWND box) {
        GetWindowRect(box, &rect);
        pressDialogButton(box, IDCANCEL);
      },
      seen);
  EXPECT_TRUE(seen);
  EXPECT_EQ(result.output, "1");
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right - rect.left, 400);
  EXPECT_EQ(rect.bottom - rect.top, 250);
}

}  // namespace
}  // namespace wexlar
