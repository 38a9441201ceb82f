// ScriptLines::loadFromFile: a script run straight from its file, assembled
// with its #includes exactly as the packer would store it.
#include <string>
#include <vector>

#include "script/archive_loader.h"
#include "script/script_includes.h"
#include "script/script_lines.h"
#include "script/source_paths.h"

namespace wexlar {

bool ScriptLines::loadFromFile(const std::string& path, std::span<const std::string> includeDirs,
                               archive::LoaderNotice notice) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(hostPath(path), ec)) {
    archive::noticeUnopenableScript(notice);
    return false;
  }
  ExpandedScript script;
  std::string error;
  if (!expandScript(path, {includeDirs.begin(), includeDirs.end()}, script, error)) {
    archive::noticeScriptError(notice, error);
    return false;
  }
  // The script itself first, under the name the script sees as its own.
  const int fileIndex = addSourceFile(path);
  const std::vector<int> fileIndexes = addSourceFiles(script.files);
  std::vector<LineOrigin> origins;
  origins.reserve(script.lines.size());
  for (const LineSource& line : script.lines) {
    origins.push_back(LineOrigin{fileIndexes[line.fileIndex], static_cast<int>(line.lineNumber)});
  }
  loadFromText(script.text.data(), script.text.size(), fileIndex, origins);
  fromSourceFiles_ = true;
  return true;
}

}  // namespace wexlar
