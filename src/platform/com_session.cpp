#include "platform/com_session.h"

#include <algorithm>
#include <vector>

namespace wexlar {

namespace {

struct Session {
  std::unique_ptr<ComApartment> apartment;
  std::vector<ComLink*> links;
};

Session& session() {
  static Session state;
  return state;
}

}  // namespace

ComLink::ComLink() { session().links.push_back(this); }

ComLink::~ComLink() {
  auto& links = session().links;
  // The newest links go first, in the common case (an object made and let go).
  const auto found = std::find(links.rbegin(), links.rend(), this);
  if (found != links.rend()) links.erase(std::next(found).base());
}

bool enterComSession() noexcept {
  Session& state = session();
  if (!state.apartment) {
    state.apartment = std::make_unique<ComApartment>();
    // CoInitializeEx fails only when the thread is in a multi-threaded
    // apartment already; objects work there too.
  }
  return true;
}

void leaveComSession() noexcept {
  Session& state = session();
  // A detached link may free others (an enumerator its object): take a copy.
  const std::vector<ComLink*> links = state.links;
  for (ComLink* link : links)
    if (std::find(state.links.begin(), state.links.end(), link) != state.links.end()) link->detach();
  state.apartment.reset();
}

size_t comLinkCount() noexcept { return session().links.size(); }

}  // namespace wexlar
