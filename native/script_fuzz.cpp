// libFuzzer target over scripts: every input is a script text, run through
// the lexer, the compiler and the runner with the portable built-ins. A run
// ends after kLineLimit lines, and Sleep does not wait, so no
// input runs for ever; an error report is an ordinary outcome, only a crash or
// a checker's report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "builtins/builtin_families.h"
#include "core/shared_text.h"
#include "engine/builtin_call.h"
#include "engine/builtin_table.h"
#include "native_script_run.h"

namespace {

constexpr uint64_t kLineLimit = 20000;
// A text past this is out of memory for the run (error 181), so an input
// that doubles a string ends quickly instead of filling the memory cap.
constexpr std::size_t kTextLimit = 16u << 20;

// Sleep returns at once: every turn of a wait sleeps on the clock, which
// would spend the fuzzer's time idle.
int noSleep(wexlar::BuiltinCall&) { return 0; }

constexpr wexlar::BuiltinDeclaration kFuzzOverrides[] = {{"SLEEP", &noSleep}};

std::span<const wexlar::BuiltinDeclaration> fuzzOverrides() { return kFuzzOverrides; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Bound before the native families, so this Sleep keeps its row.
  constexpr wexlar::BuiltinFamily kFirst[] = {&fuzzOverrides};
  wexlar::registerBuiltinFamilies(kFirst);
  wexlar::SharedText::setCapacityLimit(kTextLimit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wexlar::runNativeScript(std::string_view(reinterpret_cast<const char*>(data), size), kLineLimit);
  return 0;
}
