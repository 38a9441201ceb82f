// wexlar-pack: writes a script and the files it installs into a copy of the
// runner, as a standalone executable.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include "pack/host_paths.h"
#include "pack/packer.h"

namespace {

// Prints the synopsis to stderr and returns 2, the exit status for a bad command line.
int usage() {
  std::fputs(
      "usage: wexlar-pack [--runner RUNNER.exe] SCRIPT [-o OUT.exe] [-I DIR]...\n"
      "                   [--icon FILE.ico] [--version 1.2.3.4] [--description TEXT]\n"
      "                   [--company TEXT] [--copyright TEXT]\n"
      "  without --runner, the wexlar.exe beside wexlar-pack is the runner\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  wexlar::pack::PackRequest request;
  wexlar::pack::ProgramIdentity& identity = request.identity;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option with no value after it fails its own test and falls through to the last branch, so
    // a trailing -o prints the usage.
    const bool hasValue = i + 1 < argc;
    if (arg == "--runner" && hasValue) {
      request.runner = argv[++i];
    } else if (arg == "-o" && hasValue) {
      request.output = argv[++i];
    } else if (arg == "-I" && hasValue) {
      request.includeDirs.emplace_back(argv[++i]);
    } else if (arg.size() > 2 && arg.compare(0, 2, "-I") == 0) {
      request.includeDirs.push_back(arg.substr(2));
    } else if (arg == "--icon" && hasValue) {
      identity.iconFile = argv[++i];
    } else if (arg == "--version" && hasValue) {
      // An empty result means the text is not a valid version, which ends the run with status 2.
      identity.version = wexlar::pack::parseVersionNumber(argv[++i]);
      if (!identity.version) {
        std::fprintf(stderr, "wexlar-pack: --version takes up to four numbers 0-65535, as 1.2.3.4: %s\n", argv[i]);
        return 2;
      }
    } else if (arg == "--description" && hasValue) {
      identity.description = argv[++i];
    } else if (arg == "--company" && hasValue) {
      identity.company = argv[++i];
    } else if (arg == "--copyright" && hasValue) {
      identity.copyright = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      // Help also goes to stderr, but the exit status is 0.
      usage();
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && request.script.empty()) {
      request.script = arg;
    } else {
      return usage();
    }
  }
  // The default runner is wexlar.exe in the packer's own folder, and it is taken only if it is a
  // regular file.
  if (request.runner.empty()) {
    const std::filesystem::path beside = wexlar::pack::packerFolder(argv[0]) / "wexlar.exe";
    std::error_code ec;
    if (std::filesystem::is_regular_file(beside, ec)) request.runner = beside.string();
  }
  if (request.runner.empty() || request.script.empty()) return usage();

  wexlar::pack::PackReport report;
  std::string error;
  const bool ok = wexlar::pack::packScript(request, report, error);
  // Warnings are printed whether or not packing succeeded.
  for (const std::string& w : report.warnings) std::fprintf(stderr, "wexlar-pack: warning: %s\n", w.c_str());
  if (!ok) {
    std::fprintf(stderr, "wexlar-pack: %s\n", error.c_str());
    // Status 1 marks a packing failure, which keeps it apart from 2 for a bad command line.
    return 1;
  }
  return 0;
}
