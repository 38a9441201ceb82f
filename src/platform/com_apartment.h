#pragma once
// COM on the calling thread (a single-threaded apartment) for the life of one
// owner: shell links and the shell's dialogs need it. Balanced only when this
// owner's call started it, so a thread that was already in an apartment of
// another kind is left as it was.
#include <objbase.h>

namespace wexlar {

class ComApartment {
 public:
  ComApartment() noexcept : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (started_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  bool started() const noexcept { return started_; }

 private:
  bool started_;
};

}  // namespace wexlar
