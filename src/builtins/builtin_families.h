#pragma once
// Every family of built-ins, each declaring its handlers by name in its own
// file, and every family of macros. Adding a family is its file pair and one
// line in each list below.
#include <span>

#include "engine/builtin_declaration.h"
#include "engine/macro_entry.h"

namespace wexlar {

std::span<const BuiltinDeclaration> coreBuiltins();         // builtins/core_builtins.cpp
std::span<const BuiltinDeclaration> stringBuiltins();       // builtins/string_builtins.cpp
std::span<const BuiltinDeclaration> mathBuiltins();         // builtins/math_builtins.cpp
std::span<const BuiltinDeclaration> optionBuiltins();       // engine/option_builtins.cpp
std::span<const BuiltinDeclaration> fileInstallBuiltins();  // builtins/file_install.cpp
std::span<const BuiltinDeclaration> windowBuiltins();       // win/window_builtins.cpp
std::span<const BuiltinDeclaration> controlBuiltins();      // win/control_builtins.cpp
std::span<const BuiltinDeclaration> registryBuiltins();     // builtins/registry_builtins.cpp
std::span<const BuiltinDeclaration> driveBuiltins();        // builtins/drive_builtins.cpp
std::span<const BuiltinDeclaration> keyBuiltins();          // win/key_builtins.cpp
std::span<const BuiltinDeclaration> hotkeyBuiltins();       // win/hotkey_builtins.cpp
std::span<const BuiltinDeclaration> dllBuiltins();          // builtins/dll_call.cpp
std::span<const BuiltinDeclaration> internetBuiltins();     // builtins/internet_builtins.cpp
std::span<const BuiltinDeclaration> mouseBuiltins();        // win/mouse_builtins.cpp
std::span<const BuiltinDeclaration> dialogBuiltins();       // gui/dialog_builtins.cpp
std::span<const BuiltinDeclaration> popupBuiltins();        // gui/popup_builtins.cpp
std::span<const BuiltinDeclaration> guiBuiltins();          // gui/gui_window_builtins.cpp
std::span<const BuiltinDeclaration> guiControlBuiltins();   // gui/gui_control_builtins.cpp
std::span<const BuiltinDeclaration> fileIoBuiltins();       // builtins/file_io_builtins.cpp
std::span<const BuiltinDeclaration> fileSearchBuiltins();   // builtins/file_search_builtins.cpp
std::span<const BuiltinDeclaration> fileInfoBuiltins();     // builtins/file_info_builtins.cpp
std::span<const BuiltinDeclaration> fileCopyBuiltins();     // builtins/file_copy_builtins.cpp
std::span<const BuiltinDeclaration> fileShortcutBuiltins(); // builtins/file_shortcut_builtins.cpp
std::span<const BuiltinDeclaration> processBuiltins();      // builtins/process_builtins.cpp
std::span<const BuiltinDeclaration> systemBuiltins();       // builtins/system_builtins.cpp

using BuiltinFamily = std::span<const BuiltinDeclaration> (*)();
inline constexpr BuiltinFamily kBuiltinFamilies[] = {
    &coreBuiltins, &stringBuiltins, &mathBuiltins, &optionBuiltins, &fileInstallBuiltins,
    &windowBuiltins,
    &controlBuiltins,
    &registryBuiltins,
    &driveBuiltins,
    &dllBuiltins,
    &internetBuiltins,
    &mouseBuiltins,
    &dialogBuiltins,
    &popupBuiltins,
    &guiBuiltins,
    &guiControlBuiltins,
    &fileIoBuiltins,
    &fileSearchBuiltins,
    &fileInfoBuiltins,
    &fileCopyBuiltins,
    &fileShortcutBuiltins,
    &processBuiltins,
    &systemBuiltins,
    &keyBuiltins,
    &hotkeyBuiltins,
};

std::span<const MacroEntry> engineMacros();  // engine/engine_macros.cpp
std::span<const MacroEntry> systemMacros();  // builtins/system_macros.cpp

using MacroFamily = std::span<const MacroEntry> (*)();
inline constexpr MacroFamily kMacroFamilies[] = {&engineMacros, &systemMacros};

}  // namespace wexlar
