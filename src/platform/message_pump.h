#pragma once
// The thread's message queue: the run loop dispatches what waits in it
// between lines, and the exit sequence drains it once the main window goes.

struct tagMSG;  // the message record of the system headers (MSG)

namespace wexlar {

// Offered each message before it is dispatched; true when it took it.
using MessageFilter = bool (*)(void* context, tagMSG& message);

// Dispatches the messages waiting now, each offered to `filter` first;
// true when WM_QUIT came (it is taken, the rest stays queued).
bool dispatchWaitingMessages(MessageFilter filter, void* context);
// Dispatches messages until WM_QUIT comes.
void dispatchUntilQuit();

}  // namespace wexlar
