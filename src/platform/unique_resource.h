#pragma once
// UniqueResource<Traits>: sole owner of one platform resource (a handle, a key,
// an object). Move-only; frees the resource exactly once: on destruction, on
// reset and when another owner is move-assigned over it. Traits give the
// handle type, the value that means "none", the validity test and the free
// call:
//   struct Traits {
//     using Handle = ...;
//     static Handle none() noexcept;
//     static bool valid(Handle) noexcept;
//     static void free(Handle) noexcept;
//   };
// Traits that set `static constexpr bool kMemberAccess = true` (interface
// pointers) also give operator->.
#include <utility>

namespace wexlar {

template <class Traits>
class UniqueResource {
 public:
  using Handle = typename Traits::Handle;

  UniqueResource() noexcept = default;
  explicit UniqueResource(Handle handle) noexcept : handle_(handle) {}
  ~UniqueResource() { reset(); }

  UniqueResource(UniqueResource&& other) noexcept : handle_(other.release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return Traits::valid(handle_); }

  auto operator->() const noexcept
    requires Traits::kMemberAccess
  {
    return handle_;
  }

  // Gives the resource up without freeing it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Traits::none()); }

  // Frees the resource held (if any) and takes `handle` instead.
  void reset(Handle handle = Traits::none()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (Traits::valid(old)) Traits::free(old);
  }

  // For calls that return the resource through an out-parameter: frees what is
  // held and returns the address to write the new one to.
  Handle* receive() noexcept {
    reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::none();
};

// Traits for resources whose "none" is a null pointer-like value.
template <class H, auto Free>
struct NullMeansNone {
  using Handle = H;
  static Handle none() noexcept { return nullptr; }
  static bool valid(Handle handle) noexcept { return handle != nullptr; }
  static void free(Handle handle) noexcept { Free(handle); }
};

}  // namespace wexlar
