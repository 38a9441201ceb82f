// The built-ins whose families are not built yet. Calling one raises the
// "not available" script error naming it; each family that lands takes its
// names off this list.
#include "builtins/builtin_families.h"

namespace wexlar {

namespace {

constexpr PendingBuiltin kPending[] = {
    "ADLIBDISABLE",
    "ADLIBENABLE",
    "BREAK",
    "CLIPGET",
    "CLIPPUT",
    "CONTROLSEND",
    "ENVGET",
    "ENVSET",
    "ENVUPDATE",
    "HOTKEYSET",
    "INIDELETE",
    "INIREAD",
    "INIWRITE",
    "ISADMIN",
    "MEMGETSTATS",
    "PROCESSCLOSE",
    "PROCESSEXISTS",
    "PROCESSLIST",
    "PROCESSSETPRIORITY",
    "PROCESSWAIT",
    "PROCESSWAITCLOSE",
    "RUN",
    "RUNASSET",
    "RUNWAIT",
    "SEND",
    "SHUTDOWN",
    "SOUNDPLAY",
    "SOUNDSETWAVEVOLUME",
    "TIMERDIFF",
    "TIMERINIT",
    "TIMERSTART",
    "TIMERSTOP",
    "WEXLARWINGETTITLE",
    "WEXLARWINSETTITLE",
};

}  // namespace

std::span<const PendingBuiltin> pendingBuiltins() { return kPending; }

}  // namespace wexlar
