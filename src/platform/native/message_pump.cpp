// A POSIX host has no window messages: the queue is always empty.
#include "platform/message_pump.h"

namespace wexlar {

bool dispatchWaitingMessages(MessageFilter, void*) { return false; }

void dispatchUntilQuit() {}

}  // namespace wexlar
