#pragma once
// Where a physical line of a script text came from: the archive's line-origin
// entry records one per line, and the line store reads them when a compiled
// script was assembled from several source files.

namespace wexlar {

struct LineOrigin {
  int fileIndex;
  int lineNumber;
};

}  // namespace wexlar
