// Send and ControlSend against Wine's notepad, read back from the notepad's
// side with WM_GETTEXT: Send types into the focused notepad through the
// system input stream, ControlSend posts to its edit control without
// activating it. Every notepad is ended and its settings removed, pass or
// fail, and Caps Lock is left off.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <iostream>
#include <string>

#include "support/desktop_target.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using namespace std::chrono_literals;
using testing::controlText;

constexpr auto kTextTimeout = 15s;

// Turns Caps Lock off again if a test left it on.
struct CapsLockReset {
  ~CapsLockReset() {
    if (GetKeyState(VK_CAPITAL) & 1) {
      keybd_event(VK_CAPITAL, 0x3A, 0, 0);
      keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
    }
  }
};

// The control's text once it equals `expected`, or what it holds when the
// time runs out.
std::string waitForText(HWND control, const std::string& expected) {
  const auto deadline = std::chrono::steady_clock::now() + kTextTimeout;
  std::string text = controlText(control);
  while (text != expected && std::chrono::steady_clock::now() < deadline) {
    Sleep(20);
    text = controlText(control);
  }
  return text;
}

class NotepadKeys : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(edit_, nullptr); }

  void clear() {
    SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessageA(edit_, EM_SETMODIFY, FALSE, 0);
  }

  // Runs `lines` after making the notepad the active window; the script
  // sends nothing unless it is.
  void sendToActiveNotepad(const std::string& lines) {
    const ScriptResult r = runScript("Opt(\"WinWaitDelay\", 0)\nWinActivate(\"Untitled - Notepad\")\n"
                                     "If WinWaitActive(\"Untitled - Notepad\", \"\", 10) Then\n" +
                                     lines + "\nEndIf\nConsoleWrite(WinActive(\"Untitled - Notepad\"))");
    EXPECT_EQ(r.errorCount, 0) << r.output;
    ASSERT_EQ(r.output, "1") << "the notepad did not become active for " << lines;
  }

  const CapsLockReset resetCapsLock_;
  const testing::Notepad notepad_;
  const HWND edit_ = notepad_.edit();
};

TEST_F(NotepadKeys, SendTypesTheKeySyntax) {
  const struct {
    const char* lines;
    const char* text;  // the whole edit text afterwards
  } steps[] = {
      {R"(Send("Hello World{!}{ENTER}tab{TAB}end"))", "Hello World!\r\ntab\tend"},
      {R"(Send("^a{DEL}"))", ""},
      {R"(Send("{SHIFTDOWN}abc{SHIFTUP}d+e"))", "ABCdE"},
      {R"(Send("{HOME}{RIGHT 2}x{END}{BS}y"))", "ABxCdy"},
      {R"(Send("^{ENTER}+!#", 1))", "ABxCdy^{ENTER}+!#"},
      {R"(Send("{{}x}{SPACE 2}{LEFT}{DEL}"))", "ABxCdy^{ENTER}+!#{x} "},
      {R"(Send("+{HOME}{DEL}(1{+}2)*3=9 @home 100% a_b"))", "(1+2)*3=9 @home 100% a_b"},
  };
  for (const auto& step : steps) {
    sendToActiveNotepad(step.lines);
    EXPECT_EQ(waitForText(edit_, step.text), step.text) << step.lines;
  }
}

TEST_F(NotepadKeys, CapsLockOnAndOff) {
  clear();
  sendToActiveNotepad(R"(Opt("SendCapslockMode", 0)
Send("{CAPSLOCK on}ab{CAPSLOCK off}cd"))");
  EXPECT_EQ(waitForText(edit_, "ABcd"), "ABcd");
}

TEST_F(NotepadKeys, ControlSendPutsExactlyTheTextIntoTheControl) {
  // Shifted characters after unshifted ones, at the default delays, several
  // times over: every character must arrive with its own shift state, and in
  // its place (the brackets have no key on this layout and go as characters).
  const std::string typed = "World! Hello, World! AbC@$%&*()_:<>?~\"| (x) y(";
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 3; ++round) {
    clear();
    const ScriptResult r = runScript("ConsoleWrite(ControlSend(\"Untitled - Notepad\", \"\", \"Edit1\", \"" +
                                     std::string("World{!} Hello, World{!} AbC@$%&*()_:<>?~\"\"| (x) y(") +
                                     "\") & ControlSend(\"Untitled - Notepad\", \"\", \"Edit1\", \"+^#{}!\", 1))");
    EXPECT_EQ(r.errorCount, 0) << r.output;
    EXPECT_EQ(r.output, "11");
    // The send has settled when ControlSend returns.
    EXPECT_EQ(controlText(edit_), typed + "+^#{}!") << "round " << round;
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ measured ] ControlSend took " << ms / (3.0 * (typed.size() + 6)) << " ms a character\n";
}

// Keys a control acts on at their key-down (arrows, Home, Delete) after
// characters, which it takes only once translated; a modifier held across
// keys. Three rounds each, with both ways of sending.
constexpr struct {
  const char* first;
  const char* second;
  const char* text;
} kEditingRows[] = {
    {"def 123", "{BS 3}{LEFT}x", "defx "},
    {"abcd{LEFT}{BS}X{HOME}{DEL}Y", "", "YbXd"},
    {"{SHIFTDOWN}ab{SHIFTUP}c+{LEFT}Z", "{LEFT}{DEL 2}{END}{BS}q", "Aq"},
};

TEST_F(NotepadKeys, ControlSendKeepsEditingKeysInOrder) {
  for (const auto& row : kEditingRows) {
    for (int round = 0; round < 3; ++round) {
      clear();
      std::string script = "ControlSend(\"Untitled - Notepad\", \"\", \"Edit1\", \"" + std::string(row.first) + "\")";
      if (*row.second) script += "\nControlSend(\"Untitled - Notepad\", \"\", \"Edit1\", \"" + std::string(row.second) + "\")";
      const ScriptResult r = runScript(script);
      EXPECT_EQ(r.errorCount, 0) << r.output;
      EXPECT_EQ(controlText(edit_), row.text) << row.first << " " << row.second << ", round " << round;
    }
  }
}

TEST_F(NotepadKeys, SendKeepsEditingKeysInOrder) {
  for (const auto& row : kEditingRows) {
    for (int round = 0; round < 3; ++round) {
      clear();
      std::string lines = "Send(\"" + std::string(row.first) + "\")";
      if (*row.second) lines += "\nSend(\"" + std::string(row.second) + "\")";
      sendToActiveNotepad(lines);
      EXPECT_EQ(waitForText(edit_, row.text), row.text) << lines << ", round " << round;
    }
  }
}

TEST_F(NotepadKeys, ControlSendToAMissingWindowSendsNothing) {
  clear();
  const ScriptResult r = runScript(R"(ConsoleWrite(ControlSend("No such window 7f3a", "", "Edit1", "abc")))");
  EXPECT_EQ(r.output, "0");
  EXPECT_EQ(controlText(edit_), "");
}

}  // namespace
}  // namespace wexlar
