#pragma once
// Owners of COM interface pointers (one reference, given back with Release)
// and of memory the COM task allocator handed out (CoTaskMemFree).
#include <objbase.h>

#include "platform/unique_resource.h"

namespace wexlar {

template <class Interface>
struct ComTraits {
  using Handle = Interface*;
  static constexpr bool kMemberAccess = true;
  static Handle none() noexcept { return nullptr; }
  static bool valid(Handle p) noexcept { return p != nullptr; }
  static void free(Handle p) noexcept { p->Release(); }
};
template <class Interface>
using ComPtr = UniqueResource<ComTraits<Interface>>;

template <class T>
struct CoTaskMemoryTraits {
  using Handle = T*;
  static Handle none() noexcept { return nullptr; }
  static bool valid(Handle p) noexcept { return p != nullptr; }
  static void free(Handle p) noexcept { CoTaskMemFree(p); }
};
template <class T>
using UniqueCoTaskMemory = UniqueResource<CoTaskMemoryTraits<T>>;

}  // namespace wexlar
