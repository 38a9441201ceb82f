#pragma once
// Drives a modal dialog the way a user would, from a helper thread while the
// script that opened it waits: waits for the box, types into it, presses its
// buttons.
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace wexlar::testing {

// This process's visible top-level dialog ("#32770") titled `title`, waited
// for up to `timeout`; nullptr when none came.
HWND waitForOwnDialog(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Presses the dialog's button `id` as a click would.
void pressDialogButton(HWND dialog, int id);

// Runs `drive` on a helper thread while the test thread runs a script;
// joined on destruction, so the helper never outlives the test.
class DialogHelper {
 public:
  explicit DialogHelper(std::function<void()> drive) : thread_(std::move(drive)) {}
  ~DialogHelper() {
    if (thread_.joinable()) thread_.join();
  }
  DialogHelper(const DialogHelper&) = delete;
  DialogHelper& operator=(const DialogHelper&) = delete;

 private:
  std::thread thread_;
};

}  // namespace wexlar::testing
