#pragma once
// The script thread's COM apartment for the objects a script makes: one
// single-threaded apartment, entered at the first object and left when the
// script ends, after everything that holds an interface of the apartment
// (a ComLink) has let it go: an interface released after the apartment is
// gone may call into a library that is no longer loaded.
#include <memory>

#include "platform/com_apartment.h"

namespace wexlar {

// Holds interfaces of the script's apartment; detach() gives them up early
// when the apartment ends first. Registered for its whole life.
class ComLink {
 public:
  ComLink(const ComLink&) = delete;
  ComLink& operator=(const ComLink&) = delete;
  virtual void detach() noexcept = 0;

 protected:
  ComLink();
  virtual ~ComLink();
};

// Enters the apartment unless the thread is in it already; false when COM
// cannot be started on this thread.
bool enterComSession() noexcept;
// Detaches every link, then leaves the apartment; nothing when it was not
// entered.
void leaveComSession() noexcept;
// Links alive now (for tests of reference counting).
size_t comLinkCount() noexcept;

}  // namespace wexlar
