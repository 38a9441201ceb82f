#pragma once
// Path facts the file built-ins share, asked of the file system: the full
// path of an argument, whether a path is a directory or exists, and whether
// two paths name the same file.
#include <string>
#include <string_view>

namespace wexlar {

// GetFullPathNameA of `path` (cut at 260 characters) with one trailing
// backslash removed (a drive's root keeps it); empty when the system cannot make one.
std::string fullPathOf(std::string_view path);

bool isDirectory(const char* path);

// A path without wildcards exists when its attributes can be read; one with
// wildcards when a search for it finds something.
bool pathExists(const char* path);

// True when both paths name one existing file (the same volume and file
// index), whatever names lead to it: a short name, other letter case, a
// hard link.
bool sameFile(const char* a, const char* b);

// `folder` with "\*.*" appended: the pattern for everything in it.
std::string everythingIn(std::string_view folder);

}  // namespace wexlar
