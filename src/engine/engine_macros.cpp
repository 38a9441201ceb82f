// The macros that read the interpreter itself (@error, @extended, the
// script's own path), and the language's constants:
// show states, line characters, @Compiled.
#include "engine/macros.h"
#include "engine/engine.h"

namespace wexlar {

namespace {

// Each constant value gets its own instantiation, so a table entry can stay a plain function
// pointer with the number fixed at compile time, and the engine argument is ignored.
template <int32_t kValue>
void number(const Engine&, Variant& out) {
  out.setInt32(kValue);
}

// The lambdas capture nothing, so they convert to the entry's function pointer and the table can
// be constexpr. Engine-backed entries call accessors at each read, so @error reflects the latest
// failure. Two names may share a value, as SW_MAXIMIZE and SW_SHOWMAXIMIZED both give 3.
constexpr MacroEntry kMacros[] = {
    {"ERROR", [](const Engine& engine, Variant& out) { out.setInt32(engine.errorCode()); }},
    {"EXTENDED", [](const Engine& engine, Variant& out) { out.setInt32(engine.extendedCode()); }},
    {"NUMPARAMS", [](const Engine& engine, Variant& out) { out.setInt32(engine.numParams()); }},
    {"SCRIPTFULLPATH", [](const Engine& engine, Variant& out) { out.setString(engine.scriptFullPath()); }},
    {"SCRIPTNAME", [](const Engine& engine, Variant& out) { out.setString(engine.scriptName()); }},
    {"SCRIPTDIR", [](const Engine& engine, Variant& out) { out.setString(engine.scriptDir()); }},
    {"COMPILED", &number<1>},

    {"SW_HIDE", &number<0>},
    {"SW_MINIMIZE", &number<6>},
    {"SW_MAXIMIZE", &number<3>},
    {"SW_RESTORE", &number<9>},
    {"SW_SHOW", &number<5>},
    {"SW_SHOWDEFAULT", &number<10>},
    {"SW_ENABLE", &number<64>},
    {"SW_DISABLE", &number<65>},
    {"SW_SHOWMAXIMIZED", &number<3>},
    {"SW_SHOWMINIMIZED", &number<2>},
    {"SW_SHOWMINNOACTIVE", &number<7>},
    {"SW_SHOWNA", &number<8>},
    {"SW_SHOWNOACTIVATE", &number<4>},
    {"SW_SHOWNORMAL", &number<1>},

    {"CR", [](const Engine&, Variant& out) { out.setString("\r"); }},
    {"LF", [](const Engine&, Variant& out) { out.setString("\n"); }},
    {"CRLF", [](const Engine&, Variant& out) { out.setString("\r\n"); }},
    {"TAB", [](const Engine&, Variant& out) { out.setString("\t"); }},
};

}  // namespace

// The span views the static table directly, stays valid for the whole run and copies nothing.
std::span<const MacroEntry> engineMacros() { return kMacros; }

}  // namespace wexlar
