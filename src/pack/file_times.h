#pragma once
// Creation and last-write times of a file as Windows FILETIME values (100 ns
// ticks since 1601-01-01 UTC), read with the host's own calls.
#include <cstdint>
#include <string>

namespace wexlar::pack {

struct FileTimes {
  uint64_t creation = 0;
  uint64_t lastWrite = 0;
};

// False when the file's times cannot be read. Where the file system keeps no
// creation time, the last-write time stands in for it.
bool readFileTimes(const std::string& path, FileTimes& times);

// Converts seconds and nanoseconds since 1970-01-01 UTC to a FILETIME value.
uint64_t fileTimeFromUnix(int64_t seconds, uint32_t nanoseconds);

}  // namespace wexlar::pack
