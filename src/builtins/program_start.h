#pragma once
// Starting a program for Run and RunWait: plainly, or under the credentials
// RunAsSet keeps for the life of the process.
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/child_stdio.h"
#include "platform/kernel_handles.h"

namespace wexlar {

struct ProgramStart {
  std::string commandLine;
  std::string workingDirectory;  // empty: the interpreter's current directory
  int32_t showFlag = SW_SHOWNORMAL;
  StdioRequest stdio;  // Run's pipes; none asked: the child's streams as before
};

struct StartedProgram {
  UniqueHandle process;
  uint32_t id = 0;
  ChildPipes pipes;  // the script's ends of the pipes asked for
};

enum class StartOutcome {
  Started,
  Failed,            // the system refused; its error code is given
  RunAsUnavailable,  // credentials are set but the logon service is missing
};

StartOutcome startProgram(const ProgramStart& start, StartedProgram& started, uint32_t& systemError);

// The credentials of RunAsSet, held in memory only and wiped when replaced
// or cleared.
class RunAsCredentials {
 public:
  static constexpr std::size_t kFieldLimit = 256;  // characters kept of each text

  ~RunAsCredentials() { clear(); }
  // `logonOption` 0 and 2 are kept, anything else becomes 1 (load the profile).
  void set(std::string_view user, std::string_view domain, std::string_view password,
           int32_t logonOption);
  void clear() noexcept;
  bool active() const noexcept { return active_; }

  const std::wstring& user() const noexcept { return user_; }
  const std::wstring& domain() const noexcept { return domain_; }
  const std::wstring& password() const noexcept { return password_; }
  uint32_t logonFlags() const noexcept { return logonFlags_; }

 private:
  std::wstring user_, domain_, password_;
  uint32_t logonFlags_ = 1;
  bool active_ = false;
};

// The process-wide credentials.
RunAsCredentials& runAsCredentials();

// A text in the system's ANSI code page as UTF-16.
std::wstring widenAnsi(std::string_view text);

}  // namespace wexlar
