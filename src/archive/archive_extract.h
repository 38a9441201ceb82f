#pragma once
// Extracting an archive entry to a file: the Windows half of the archive
// reader (temporary file, copy, file times).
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

}  // namespace wexlar::archive
