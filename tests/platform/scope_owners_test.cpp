// The owners of a scope's state: ScopeExit runs its action once on every way
// out, ComApartment leaves the thread's apartment as it found it, and a
// WinsockSession keeps the socket layer up exactly while one is held.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <thread>

#include "platform/com_apartment.h"
#include "platform/scope_exit.h"
#include "platform/winsock_session.h"

namespace wexlar {
namespace {

int leaveEarlyOrLate(bool early, int& runs) {
  const ScopeExit count([&runs] { ++runs; });
  if (early) return runs;
  return runs + 10;
}

TEST(ScopeExit, RunsOnceOnEveryWayOut) {
  int runs = 0;
  EXPECT_EQ(leaveEarlyOrLate(true, runs), 0);  // the value is read before the action runs
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(leaveEarlyOrLate(false, runs), 11);
  EXPECT_EQ(runs, 2);
}

// The thread's apartment, seen by asking for the multithreaded one: S_OK when
// the thread was in none (undone at once), RPC_E_CHANGED_MODE when it is in a
// single-threaded one, S_FALSE when it is in the multithreaded one already.
HRESULT probeApartment() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(result)) CoUninitialize();
  return result;
}

// Runs `body` on a thread of its own, which starts in no apartment.
template <class Body>
void onFreshThread(Body body) {
  std::thread(body).join();
}

TEST(ComApartment, EntersASingleThreadedApartmentAndLeavesIt) {
  HRESULT inside = S_OK, after = E_FAIL;
  bool started = false;
  onFreshThread([&] {
    {
      const ComApartment apartment;
      started = apartment.started();
      inside = probeApartment();
    }
    after = probeApartment();
  });
  EXPECT_TRUE(started);
  EXPECT_EQ(inside, RPC_E_CHANGED_MODE);
  EXPECT_EQ(after, S_OK);
}

TEST(ComApartment, LeavesAnotherKindOfApartmentAlone) {
  HRESULT after = E_FAIL;
  bool started = true;
  onFreshThread([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    { started = ComApartment().started(); }
    after = probeApartment();
    CoUninitialize();
  });
  EXPECT_FALSE(started);
  EXPECT_EQ(after, S_FALSE);  // still in the multithreaded apartment
}

// Whether the socket layer is up: a socket can be made.
bool socketsWork() {
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  closesocket(s);
  return true;
}

TEST(WinsockSession, KeepsTheSocketLayerUpWhileAnyIsHeld) {
  ASSERT_FALSE(socketsWork());  // nothing in this program holds it otherwise
  {
    const WinsockSession first;
    ASSERT_TRUE(first);
    {
      const WinsockSession second(MAKEWORD(2, 2));
      EXPECT_TRUE(second);
      EXPECT_TRUE(socketsWork());
    }
    EXPECT_TRUE(socketsWork());
  }
  EXPECT_FALSE(socketsWork());
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

}  // namespace
}  // namespace wexlar
