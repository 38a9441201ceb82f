/*
 * Reads a file's creation and last-write times through the host's stat calls and turns them into
 * FILETIME ticks with fileTimeFromUnix. On Windows _stat64 supplies both times. Other hosts try
 * statx for a birth time and fall back to plain stat, where the last-write time also serves as the
 * creation time.
 */
#include "pack/file_times.h"

#include <sys/stat.h>
#ifndef _WIN32
#include <fcntl.h>
#endif

namespace wexlar::pack {

uint64_t fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
  // These are the seconds from 1601-01-01 to 1970-01-01 UTC, so Unix time 0 becomes 11644473600 *
  // 10000000 = 116444736000000000 ticks.
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
  const int64_t since1601 = seconds + kSecondsFrom1601To1970;
  // A time before 1601 clamps to 0 instead of wrapping when it is cast to unsigned.
  if (since1601 < 0) return 0;
  // Any part below 100 ns is dropped, so 1 s plus 250 ns after 1970 adds 10000000 + 2 ticks.
  return static_cast<uint64_t>(since1601) * 10000000u + nanoseconds / 100u;
}

bool readFileTimes(const std::string& path, FileTimes& times) {
#ifdef _WIN32
  // The C runtime reports the creation time in st_ctime on Windows.
  struct _stat64 st {};
  if (_stat64(path.c_str(), &st) != 0) return false;
  times.creation = fileTimeFromUnix(st.st_ctime, 0);
  times.lastWrite = fileTimeFromUnix(st.st_mtime, 0);
  return true;
#else
  struct statx st {};
  // statx clears STATX_BTIME in stx_mask when the file system gives no birth time, so the test
  // below picks last-write instead.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &st) == 0) {
    times.lastWrite = fileTimeFromUnix(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    times.creation = (st.stx_mask & STATX_BTIME)
                         ? fileTimeFromUnix(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)
                         : times.lastWrite;
    return true;
  }
  // This is reached whenever statx fails, and plain stat gives no creation time.
  struct stat plain {};
  if (stat(path.c_str(), &plain) != 0) return false;
  times.lastWrite = fileTimeFromUnix(plain.st_mtim.tv_sec, static_cast<uint32_t>(plain.st_mtim.tv_nsec));
  times.creation = times.lastWrite;
  return true;
#endif
}

}  // namespace wexlar::pack
