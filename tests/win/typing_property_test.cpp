// Typing checked against a model: random key strings from a fixed seed
// (printable ASCII in the key syntax, editing keys with counts, Shift+arrow
// selections) are sent with Send and with ControlSend into Wine's notepad and
// into the single-line edit of the project's target program, and each
// control's text, read from its own side, must equal the model's. A failure
// names the seed, the string and the shortest failing string found by
// leaving out steps.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/target_controls.h"
#include "support/desktop_target.h"
#include "support/script_harness.h"
#include "win/edit_model.h"

namespace wexlar {
namespace {

using namespace std::chrono_literals;
using testing::controlText;
using testing::EditStep;

// The seed and count can be changed for a longer search with
// WEXLAR_TYPING_SEED and WEXLAR_TYPING_STRINGS; the test suite uses these.
constexpr uint32_t kDefaultSeed = 20261215;
constexpr int kDefaultStrings = 200;
constexpr int kMaxSteps = 12;
// The pacing the property runs at: none, so nothing but the sender's own
// ordering keeps the keys in order.
constexpr const char* kPacing = "Opt(\"SendKeyDelay\", 0)\nOpt(\"SendKeyDownDelay\", 0)\n";

// A script string literal of `text`.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// One way of typing into one edit control: it clears the control, sends the
// keys and gives the control's text once the keys have taken effect.
class TypingWay {
 public:
  // `control` names the edit control as the control built-ins take it.
  TypingWay(std::string title, HWND edit, std::string control, bool posted)
      : title_(std::move(title)), edit_(edit), control_(std::move(control)), posted_(posted) {}

  std::string type(const std::string& keys, const std::string& expected) {
    SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    if (posted_) {
      const ScriptResult r = runScript(std::string(kPacing) + "ConsoleWrite(ControlSend(" + literal(title_) +
                                       ", \"\", " + control_ + ", " + literal(keys) + "))");
      EXPECT_EQ(r.output, "1") << keys;
      // ControlSend returns once the control has taken every key.
      return controlText(edit_);
    }
    if (!active_) activate();
    // Send returns once its keys are in the input stream, and the text may
    // pass through the expected one on the way: the keys of the string
    // before can still be arriving. Keys that empty the control first, in the
    // same stream, put every string on an empty control.
    const ScriptResult r = runScript(std::string(kPacing) + "Send(\"{END}+{HOME}{DEL}\" & " + literal(keys) +
                                     ")\nConsoleWrite(WinActive(" + literal(title_) + "))");
    if (r.output != "1") {
      active_ = false;
      ADD_FAILURE() << title_ << " was not active for " << keys;
    }
    // Wait for the text to become the expected one and keep it a moment, or
    // to stay what it is.
    std::string text = controlText(edit_);
    auto settled = std::chrono::steady_clock::now() + 1500ms;
    auto kept = std::chrono::steady_clock::now() + 60ms;
    while (std::chrono::steady_clock::now() < (text == expected ? kept : settled)) {
      Sleep(15);
      const std::string now = controlText(edit_);
      if (now != text) {
        settled = std::chrono::steady_clock::now() + 1500ms;
        kept = std::chrono::steady_clock::now() + 60ms;
      }
      text = now;
    }
    return text;
  }

 private:
  void activate() {
    const ScriptResult r = runScript("Opt(\"WinWaitDelay\", 0)\nWinActivate(" + literal(title_) +
                                     ")\nIf WinWaitActive(" + literal(title_) + ", \"\", 10) Then ControlFocus(" +
                                     literal(title_) + ", \"\", " + control_ + ")\nConsoleWrite(WinActive(" + literal(title_) + "))");
    ASSERT_EQ(r.output, "1") << title_ << " did not become active";
    active_ = true;
  }

  std::string title_;
  HWND edit_;
  std::string control_;
  bool posted_;
  bool active_ = false;
};

// The shortest string found by leaving out single steps while it still fails.
std::vector<EditStep> shrink(std::vector<EditStep> steps, const std::function<bool(const std::vector<EditStep>&)>& fails) {
  for (bool smaller = true; smaller && steps.size() > 1;) {
    smaller = false;
    for (size_t i = 0; i < steps.size() && steps.size() > 1; ++i) {
      std::vector<EditStep> candidate = steps;
      candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(i));
      if (fails(candidate)) {
        steps = std::move(candidate);
        smaller = true;
        break;
      }
    }
  }
  return steps;
}

uint32_t fromEnvironment(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

// Types random strings one way and checks each against the model.
void checkAgainstModel(TypingWay& way, const char* wayName) {
  const uint32_t seed = fromEnvironment("WEXLAR_TYPING_SEED", kDefaultSeed);
  const int strings = static_cast<int>(fromEnvironment("WEXLAR_TYPING_STRINGS", kDefaultStrings));
  std::mt19937 random(seed);
  int differences = 0;
  const auto start = std::chrono::steady_clock::now();
  size_t keys = 0;
  for (int n = 0; n < strings; ++n) {
    const std::vector<EditStep> steps = testing::randomSteps(random, kMaxSteps);
    const std::string text = testing::keySyntax(steps);
    const std::string expected = testing::modelText(steps);
    keys += steps.size();
    const std::string got = way.type(text, expected);
    if (got == expected) continue;
    if (++differences > 1) continue;  // shrink the first difference only
    const auto fails = [&](const std::vector<EditStep>& candidate) {
      return way.type(testing::keySyntax(candidate), testing::modelText(candidate)) != testing::modelText(candidate);
    };
    const std::vector<EditStep> shortest = shrink(steps, fails);
    ADD_FAILURE() << wayName << ": seed " << seed << ", string " << n << " " << literal(text) << " gave "
                  << literal(got) << ", the model " << literal(expected) << "; shortest failing string "
                  << literal(testing::keySyntax(shortest)) << " (model " << literal(testing::modelText(shortest))
                  << ")";
  }
  EXPECT_EQ(differences, 0) << wayName << ": strings that differed from the model, of " << strings;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ measured ] " << wayName << ": " << strings << " strings, " << keys << " steps in " << ms / 1000
            << " s\n";
}

// The model itself, on strings worked out by hand.
TEST(EditModel, GivesTheHandWorkedTexts) {
  using testing::EditKey;
  const auto chars = [](std::string_view text) {
    std::vector<EditStep> steps;
    for (char c : text) steps.push_back({EditKey::Character, c});
    return steps;
  };
  const auto with = [](std::vector<EditStep> steps, std::initializer_list<EditStep> more) {
    steps.insert(steps.end(), more);
    return steps;
  };
  const struct {
    std::vector<EditStep> steps;
    const char* keys;
    const char* text;
  } cases[] = {
      {with(chars("def 123"), {{EditKey::Backspace, 0, 3}, {EditKey::Left}, {EditKey::Character, 'x'}}),
       "def 123{BS 3}{LEFT}x", "defx "},
      {with(chars("abcd"), {{EditKey::Left}, {EditKey::Backspace}, {EditKey::Character, 'X'}, {EditKey::Home},
                            {EditKey::Delete}, {EditKey::Character, 'Y'}}),
       "abcd{LEFT}{BS}X{HOME}{DEL}Y", "YbXd"},
      {with(chars("a+{"), {{EditKey::ShiftLeft, 0, 2}, {EditKey::Character, '!'}}), "a{+}{{}+{LEFT 2}{!}", "a!"},
      {with(chars("abc"), {{EditKey::Home}, {EditKey::ShiftRight, 0, 5}, {EditKey::ShiftLeft, 0, 1, true},
                           {EditKey::Delete}, {EditKey::Delete, 0, 2}}),
       "abc{HOME}+{RIGHT 5}+{LEFT 1}{DEL}{DEL 2}", ""},
      {with(chars("xy"), {{EditKey::Left, 0, 9}, {EditKey::Backspace}, {EditKey::End}, {EditKey::ShiftLeft},
                          {EditKey::Backspace, 0, 2}}),
       "xy{LEFT 9}{BS}{END}+{LEFT}{BS 2}", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::keySyntax(c.steps), c.keys);
    EXPECT_EQ(testing::modelText(c.steps), c.text) << c.keys;
  }
}

class NotepadTyping : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(notepad_.edit(), nullptr); }
  void TearDown() override { SendMessageA(notepad_.edit(), EM_SETMODIFY, FALSE, 0); }

  TypingWay way(bool posted) { return TypingWay("Untitled - Notepad", notepad_.edit(), "\"Edit1\"", posted); }

  const testing::Notepad notepad_;
};

TEST_F(NotepadTyping, ControlSendMatchesTheModel) {
  TypingWay typing = way(true);
  checkAgainstModel(typing, "ControlSend into notepad");
}

TEST_F(NotepadTyping, SendMatchesTheModel) {
  TypingWay typing = way(false);
  checkAgainstModel(typing, "Send into notepad");
}

class TargetTyping : public ::testing::Test {
 protected:
  static constexpr const char* kTitle = "Wexlar Typing Target";
  void SetUp() override {
    window_ = target_.waitForWindow();
    ASSERT_NE(window_, nullptr);
    edit_ = GetDlgItem(window_, target::kSingleEdit);
    ASSERT_NE(edit_, nullptr);
  }

  testing::TargetProgram target_{kTitle, "/controls"};
  HWND window_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(TargetTyping, ControlSendMatchesTheModel) {
  TypingWay typing(kTitle, edit_, std::to_string(target::kSingleEdit), true);
  checkAgainstModel(typing, "ControlSend into the target");
}

TEST_F(TargetTyping, SendMatchesTheModel) {
  TypingWay typing(kTitle, edit_, std::to_string(target::kSingleEdit), false);
  checkAgainstModel(typing, "Send into the target");
}

}  // namespace
}  // namespace wexlar
