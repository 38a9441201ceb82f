#pragma once
// Owners of kernel, registry and library handles.
#include <windows.h>

#include "platform/unique_resource.h"

namespace wexlar {

// A kernel object handle (file, event, process, thread, mapping, ...). Both
// null and INVALID_HANDLE_VALUE mean none, since the system's calls return
// one or the other on failure.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle none() noexcept { return nullptr; }
  static bool valid(Handle handle) noexcept { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void free(Handle handle) noexcept { CloseHandle(handle); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

// A file search started by FindFirstFile.
struct FindHandleTraits : KernelHandleTraits {
  static void free(Handle handle) noexcept { FindClose(handle); }
};
using UniqueFindHandle = UniqueResource<FindHandleTraits>;

// An opened or created registry key (never one of the predefined root keys).
using UniqueRegKey = UniqueResource<NullMeansNone<HKEY, &RegCloseKey>>;

// A library loaded with LoadLibrary: one reference, given back with FreeLibrary.
using UniqueModule = UniqueResource<NullMeansNone<HMODULE, &FreeLibrary>>;

}  // namespace wexlar
