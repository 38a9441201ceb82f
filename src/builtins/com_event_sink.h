#pragma once
// Connects an object's events to script functions: a sink for the object's
// source interface that queues each event as a call of `prefix` + the
// event's name, with the event's arguments, for the run loop to make.
#include <windows.h>
#include <oaidl.h>

#include <string>

#include "engine/object_events.h"
#include "platform/dispatch_call.h"

namespace wexlar {

// Connects `object`'s default source interface (or the one `interfaceId`
// names, "{...}", when not empty). The connection lasts until the script's
// apartment ends.
DispatchOutcome connectEvents(IDispatch* object, const std::string& prefix, const std::string& interfaceId,
                              ObjectEventQueue& queue);

}  // namespace wexlar
