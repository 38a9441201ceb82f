/*
 * Keeps one process-wide, duplicate-free list of release functions, emptied and then called in
 * registration order when the script ends.
 */
#include "engine/script_end_release.h"

#include <algorithm>
#include <vector>

namespace wexlar {

namespace {
std::vector<ScriptEndRelease>& pending() {
  static std::vector<ScriptEndRelease> releases;
  return releases;
}
}  // namespace

void releaseWhenScriptEnds(ScriptEndRelease release) {
  auto& releases = pending();
  if (std::find(releases.begin(), releases.end(), release) == releases.end()) releases.push_back(release);
}

void runScriptEndReleases() {
  std::vector<ScriptEndRelease> releases;
  // Swapped out first, so a release that registers again during the run waits for the next end.
  releases.swap(pending());
  for (ScriptEndRelease release : releases) release();
}

}  // namespace wexlar
