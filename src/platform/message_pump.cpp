/*
 * Empties the thread's message queue, either once through a filter or until WM_QUIT.
 */
#include "platform/message_pump.h"

#include <windows.h>

namespace wexlar {

bool dispatchWaitingMessages(MessageFilter filter, void* context) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Checked before the filter, so no filter can take the quit message.
    if (msg.message == WM_QUIT) return true;
    if (filter(context, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return false;
}

void dispatchUntilQuit() {
  MSG msg;
  // GetMessageA returns -1 on error, so "> 0" ends the loop then too.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace wexlar
