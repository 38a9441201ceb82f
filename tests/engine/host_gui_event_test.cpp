// OnEvent mode takes the script windows' events from the host: each one whose
// function exists runs it with @GUI_CTRLID, @GUI_WINHANDLE and @GUI_CTRLHANDLE
// set, in the order the host hands them out.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "engine/engine_host.h"
#include "support/capturing_host.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

// Hands out a fixed list of events and counts how often it was asked.
class EventListHost : public testing::CapturingHost {
 public:
  bool takeGuiEvent(GuiEventCall& event) override {
    ++asked;
    if (events.empty()) return false;
    event = events.front();
    events.pop_front();
    return true;
  }
  std::deque<GuiEventCall> events;
  int asked = 0;
};

void* handle(std::uintptr_t value) { return reinterpret_cast<void*>(value); }

constexpr std::string_view kEventFunctions = R"(
ConsoleWrite("end" & @LF)

Func Seen()
  ConsoleWrite(@GUI_CTRLID & " " & @GUI_WINHANDLE & " " & @GUI_CTRLHANDLE & @LF)
EndFunc
)";

TEST(HostGuiEvents, RunTheirFunctionsInOrderAndSkipTheRest) {
  EventListHost host;
  host.events = {GuiEventCall{"", 1, handle(0x10), handle(0x11)},
                 GuiEventCall{"Missing", 2, handle(0x20), handle(0x21)},
                 GuiEventCall{"Seen", 7, handle(0x1234), handle(0xABC)},
                 GuiEventCall{"Seen", -3, handle(0x1234), nullptr}};
  const ScriptResult r =
      runScriptOn(host, std::string("Opt(\"GUIOnEventMode\", 1)") + std::string(kEventFunctions));
  EXPECT_EQ(r.errorCount, 0) << host.output;
  EXPECT_EQ(host.output,
            "7 0000000000001234 0000000000000ABC\n"
            "-3 0000000000001234 0000000000000000\n"
            "end\n");
  EXPECT_TRUE(host.events.empty());
}

TEST(HostGuiEvents, AreNotAskedForOutsideOnEventMode) {
  EventListHost host;
  host.events = {GuiEventCall{"Seen", 7, handle(0x1234), handle(0xABC)}};
  const ScriptResult r = runScriptOn(host, kEventFunctions);
  EXPECT_EQ(r.errorCount, 0) << host.output;
  EXPECT_EQ(host.output, "end\n");
  EXPECT_EQ(host.asked, 0);
  EXPECT_EQ(host.events.size(), 1u);
}

}  // namespace
}  // namespace wexlar
