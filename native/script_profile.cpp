// Runs one script file natively and prints what it wrote: the interpreter's
// hot paths, measured without Wine (see the script_profile target).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "native_script_run.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: script_profile SCRIPT\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "script_profile: cannot read %s\n", argv[1]);
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const wexlar::NativeRunResult result = wexlar::runNativeScript(text, UINT64_MAX);
  std::fwrite(result.output.data(), 1, result.output.size(), stdout);
  return result.exitCode;
}
