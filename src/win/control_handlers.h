#pragma once
// The control built-ins that interpret commands or read another program's
// memory, declared for the family table in control_builtins.cpp.
#include "engine/builtin_call.h"

namespace wexlar {

int controlCommand(BuiltinCall& call);     // win/control_command.cpp
int controlListView(BuiltinCall& call);    // win/control_list_view.cpp
int statusbarGetText(BuiltinCall& call);   // win/status_bar_text.cpp

}  // namespace wexlar
