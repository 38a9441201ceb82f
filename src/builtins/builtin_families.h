#pragma once
// The families of built-ins and of macros in builtins/, each declaring its
// handlers or rows in its own file (app/builtin_families.cpp registers them
// with the others).
#include <span>

#include "engine/builtin_declaration.h"
#include "engine/macro_entry.h"

namespace wexlar {

std::span<const BuiltinDeclaration> coreBuiltins();         // builtins/core_builtins.cpp
std::span<const BuiltinDeclaration> stringBuiltins();       // builtins/string_builtins.cpp
std::span<const BuiltinDeclaration> regexBuiltins();        // builtins/regex_builtins.cpp
std::span<const BuiltinDeclaration> mathBuiltins();         // builtins/math_builtins.cpp
std::span<const BuiltinDeclaration> fileInstallBuiltins();  // builtins/file_install.cpp
std::span<const BuiltinDeclaration> registryBuiltins();     // builtins/registry_builtins.cpp
std::span<const BuiltinDeclaration> driveBuiltins();        // builtins/drive_builtins.cpp
std::span<const BuiltinDeclaration> dllBuiltins();          // builtins/dll_call.cpp
std::span<const BuiltinDeclaration> internetBuiltins();     // builtins/internet_builtins.cpp
std::span<const BuiltinDeclaration> fileIoBuiltins();       // builtins/file_io_builtins.cpp
std::span<const BuiltinDeclaration> fileSearchBuiltins();   // builtins/file_search_builtins.cpp
std::span<const BuiltinDeclaration> fileInfoBuiltins();     // builtins/file_info_builtins.cpp
std::span<const BuiltinDeclaration> fileCopyBuiltins();     // builtins/file_copy_builtins.cpp
std::span<const BuiltinDeclaration> fileShortcutBuiltins(); // builtins/file_shortcut_builtins.cpp
std::span<const BuiltinDeclaration> processBuiltins();      // builtins/process_builtins.cpp
std::span<const BuiltinDeclaration> systemBuiltins();       // builtins/system_builtins.cpp
std::span<const BuiltinDeclaration> iniBuiltins();          // builtins/ini_builtins.cpp
std::span<const BuiltinDeclaration> stdioBuiltins();        // builtins/stdio_builtins.cpp
std::span<const BuiltinDeclaration> objectBuiltins();       // builtins/object_builtins.cpp

std::span<const MacroEntry> systemMacros();    // builtins/system_macros.cpp
std::span<const MacroEntry> internetMacros();  // builtins/internet_builtins.cpp

}  // namespace wexlar
