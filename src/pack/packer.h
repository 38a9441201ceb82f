#pragma once
// The packer's job: assemble the script (includes expanded), collect the
// files its FileInstall calls name, and write a copy of the runner with the
// archive appended.
#include <cstddef>
#include <string>
#include <vector>
#include "pack/program_identity.h"

namespace wexlar::pack {

struct PackRequest {
  std::string runner;                    // the runner executable to copy
  std::string script;                    // the main script file
  std::string output;                    // empty: the script's path with ".exe"
  std::vector<std::string> includeDirs;  // searched by #include <file>
  ProgramIdentity identity;              // icon and version resource; empty keeps the runner's
};

struct PackReport {
  std::string outputPath;
  std::vector<std::string> warnings;
  std::size_t scriptBytes = 0;     // assembled script text
  std::size_t installedFiles = 0;  // FileInstall entries
  std::size_t archiveBytes = 0;    // bytes appended to the runner
};

// False with a message (naming the script file and line where there is one).
bool packScript(const PackRequest& request, PackReport& report, std::string& error);

}  // namespace wexlar::pack
