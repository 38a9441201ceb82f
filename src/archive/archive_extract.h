#pragma once
// Extracting an archive entry to a file: the Windows half of the archive
// reader (temporary file, copy, file times).
#include <cstdint>
#include <string>
#include <string_view>
#include "archive/archive_reader.h"

namespace wexlar::archive {

// Writes entry `name` to `destinationPath` (created or overwritten) with the
// entry's creation and last-write times: the stored bytes are unscrambled
// into a temporary file, then decompressed from it (or copied) to the
// destination. A destination left incomplete by a damaged entry is removed.
ArchiveStatus extractEntry(ScriptArchive& archive, std::string_view name,
                           const std::string& destinationPath);

// Gives the file at `path` these creation and last-write times (FILETIME
// values); a file that cannot be opened keeps its own.
void setFileTimes(const std::string& path, uint64_t creationTime, uint64_t lastWriteTime);

}  // namespace wexlar::archive
