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
    "DIRCOPY",
    "DIRCREATE",
    "DIRMOVE",
    "DIRREMOVE",
    "ENVGET",
    "ENVSET",
    "ENVUPDATE",
    "FILECHANGEDIR",
    "FILECLOSE",
    "FILECOPY",
    "FILECREATESHORTCUT",
    "FILEDELETE",
    "FILEEXISTS",
    "FILEFINDFIRSTFILE",
    "FILEFINDNEXTFILE",
    "FILEGETATTRIB",
    "FILEGETLONGNAME",
    "FILEGETSHORTCUT",
    "FILEGETSHORTNAME",
    "FILEGETSIZE",
    "FILEGETTIME",
    "FILEGETVERSION",
    "FILEMOVE",
    "FILEOPEN",
    "FILEREAD",
    "FILEREADLINE",
    "FILERECYCLE",
    "FILERECYCLEEMPTY",
    "FILESETATTRIB",
    "FILESETTIME",
    "FILEWRITE",
    "FILEWRITELINE",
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
