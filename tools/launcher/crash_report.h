#pragma once
// Tells a crash from an ordinary exit by the exit code: a process ended by an
// unhandled exception exits with the exception's code (the prefix starts no
// debugger that could hold it).
#include <windows.h>

#include <optional>
#include <string>

namespace launcher {

// "crashed: exception 0xC0000005 (access violation)" for an exception code;
// none for any other exit code.
std::optional<std::string> crashReport(DWORD exitCode);

}  // namespace launcher
