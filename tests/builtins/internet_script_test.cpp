// The internet built-ins from scripts, against a real HTTP server that each
// test starts on 127.0.0.1: a several-MB file checked byte for byte, in the
// foreground and in the background, a 404, a refused connection, a server
// that stalls mid-body, the size query, the proxy settings, and Ping of the
// loop-back address. Nothing here reaches beyond 127.0.0.0/8; the files and
// cache entries the downloads make are removed afterwards.
#include <windows.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/winsock_session.h"
#include "support/desktop_target.h"
#include "support/local_http_server.h"
#include "support/script_harness.h"

namespace wexlar {
namespace {

using testing::LocalHttpServer;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kBigSize = 3 * 1024 * 1024 + 123;

std::string patternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// True once no one holds `path` open any more (waits up to `timeout`).
bool waitUntilClosed(const std::string& path, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  do {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    Sleep(20);
  } while (Clock::now() < end);
  return false;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string fileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InternetScript : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.listening());
    server_.addFile("/big.bin", big_);
    DeleteFileA(target_.path().c_str());  // the downloads create it
  }
  void TearDown() override {
    for (const std::string& url : urls_) DeleteUrlCacheEntryA(url.c_str());
  }

  // The server's URL for `path`, remembered so its cache entry goes too.
  std::string url(const std::string& path) { return remember(server_.url(path)); }
  std::string remember(std::string url) {
    urls_.push_back(url);
    return url;
  }
  const std::string& target() const { return target_.path(); }

  const WinsockSession winsock_{MAKEWORD(2, 2)};  // for the test's server
  LocalHttpServer server_;
  const std::string big_ = patternBytes(kBigSize);
  testing::TemporaryFile target_;
  std::vector<std::string> urls_;
};

struct ForegroundCase {
  const char* name;
  const char* call;  // with %u for the URL and %f for the file
};

class ForegroundDownload : public InternetScript, public ::testing::WithParamInterface<ForegroundCase> {};

std::string fill(std::string text, const std::string& url, const std::string& file) {
  text.replace(text.find("%u"), 2, quoted(url));
  text.replace(text.find("%f"), 2, quoted(file));
  return text;
}

TEST_P(ForegroundDownload, ReturnsWhenTheFileIsComplete) {
  const ScriptResult r = runScript("$r = " + fill(GetParam().call, url("/big.bin"), target()) +
                                   "\nConsoleWrite($r & \"|\" & @InetGetActive & \"|\" & @InetGetBytesRead)");
  EXPECT_EQ(r.output, "1|0|" + std::to_string(kBigSize));
  EXPECT_TRUE(fileContents(target()) == big_) << "the file differs from what was served";
}

INSTANTIATE_TEST_SUITE_P(Calls, ForegroundDownload,
                         ::testing::Values(ForegroundCase{"InetGet", "InetGet(%u, %f)"},
                                           ForegroundCase{"InetGetReload", "InetGet(%u, %f, 1, 0)"},
                                           ForegroundCase{"URLDownloadToFile", "URLDownloadToFile(%u, %f)"}),
                         caseName);

struct FailedCase {
  const char* name;
  bool refused;  // else the server answers 404
};

class FailedDownload : public InternetScript, public ::testing::WithParamInterface<FailedCase> {};

// Neither a missing file nor an unreachable server makes a local file.
TEST_P(FailedDownload, GivesZeroAndNoFile) {
  const std::string address = GetParam().refused
                                  ? remember("http://127.0.0.1:" + std::to_string(testing::closedLocalPort()) + "/big.bin")
                                  : url("/missing.bin");
  const auto start = Clock::now();
  const ScriptResult r = runScript("$r = InetGet(" + quoted(address) + ", " + quoted(target()) +
                                   ")\nConsoleWrite($r & \"|\" & @InetGetActive & \"|\" & @InetGetBytesRead)");
  EXPECT_EQ(r.output, "0|0|-1");
  EXPECT_FALSE(fileExists(target()));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(Servers, FailedDownload,
                         ::testing::Values(FailedCase{"NotFound", false}, FailedCase{"Refused", true}), caseName);

// In the background the call returns at once; the script sees the download
// run and finish, and the file is whole.
TEST_F(InternetScript, BackgroundDownloadRunsBesideTheScript) {
  const ScriptResult r = runScript(
      "$r = InetGet(" + quoted(url("/big.bin")) + ", " + quoted(target()) +
      ", 0, 1)\n$a = @InetGetActive\n$n = 0\nWhile @InetGetActive And $n < 6000\nSleep(10)\n$n = $n + 1\nWEnd\n"
      "ConsoleWrite($r & \"|\" & $a & \"|\" & @InetGetActive & \"|\" & @InetGetBytesRead)");
  EXPECT_EQ(r.output, "1|1|0|" + std::to_string(kBigSize));
  EXPECT_TRUE(fileContents(target()) == big_) << "the file differs from what was served";
}

// A server that goes silent mid-body blocks neither the script (which goes on
// while the download waits, and is refused a second download) nor its exit.
// The read still waiting may outlive the script; it ends with the connection.
TEST_F(InternetScript, StalledBackgroundDownloadEndsWithTheScript) {
  testing::TemporaryFile second;
  DeleteFileA(second.path().c_str());
  const auto start = Clock::now();
  const ScriptResult r = runScript(
      "$r = InetGet(" + quoted(url(std::string(LocalHttpServer::kStallPath))) + ", " + quoted(target()) +
      ", 1, 1)\n$n = 0\nWhile @InetGetBytesRead < " + std::to_string(LocalHttpServer::kStallSentBytes) +
      " And $n < 3000\nSleep(10)\n$n = $n + 1\nWEnd\n"
      "$second = InetGet(" + quoted(url("/big.bin")) + ", " + quoted(second.path()) + ")\n"
      "ConsoleWrite($r & \"|\" & @InetGetActive & \"|\" & @InetGetBytesRead & \"|\" & $second)");
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(r.output, "1|1|" + std::to_string(LocalHttpServer::kStallSentBytes) + "|0");
  EXPECT_LT(elapsed, std::chrono::seconds(15)) << "the exit waited for the stalled server";
  EXPECT_FALSE(fileExists(second.path()));
  server_.stop();
  ASSERT_TRUE(waitUntilClosed(target(), std::chrono::seconds(30)));
  EXPECT_EQ(fileContents(target()), std::string(LocalHttpServer::kStallSentBytes, 's'));
}

// Reads give up now and then to look for the stop request; a server that
// pauses mid-body for longer than that still delivers the whole file.
TEST_F(InternetScript, PauseMidBodyKeepsTheFileWhole) {
  server_.addFile(std::string(LocalHttpServer::kPausePath), big_);
  const ScriptResult r = runScript("ConsoleWrite(InetGet(" + quoted(url(std::string(LocalHttpServer::kPausePath))) +
                                   ", " + quoted(target()) + ") & \"|\" & @InetGetBytesRead)");
  EXPECT_EQ(r.output, "1|" + std::to_string(kBigSize));
  EXPECT_TRUE(fileContents(target()) == big_) << "the file differs from what was served";
}

TEST_F(InternetScript, SizeQuery) {
  const std::string refused = remember("http://127.0.0.1:" + std::to_string(testing::closedLocalPort()) + "/big.bin");
  const ScriptResult r = runScript(
      "$s = InetGetSize(" + quoted(url("/big.bin")) + ")\n$t = VarType($s) & \"|\" & $s & \"|\" & @error\n"
      "$s = InetGetSize(" + quoted(url("/missing.bin")) + ")\n$t = $t & \"|\" & $s & \"|\" & @error\n"
      "$s = InetGetSize(" + quoted(refused) + ")\n$t = $t & \"|\" & $s & \"|\" & @error\n"
      "$s = InetGetSize(\"not a url\")\nConsoleWrite($t & \"|\" & $s & \"|\" & @error)");
  EXPECT_EQ(r.output, "2|" + std::to_string(kBigSize) + "|0|0|1|0|1|0|1");
  EXPECT_FALSE(fileExists(target()));
}

// Mode 2 sends HTTP requests through the named proxy (here the test server,
// asked for a URL on an address where nothing listens); mode 1 goes direct
// and keeps the name, which a later mode 2 without a name uses again.
TEST_F(InternetScript, ProxyModesRouteRequests) {
  const std::string viaProxy =
      remember("http://127.0.0.2:" + std::to_string(testing::closedLocalPort()) + "/big.bin");
  const std::string proxy = "127.0.0.1:" + std::to_string(server_.port());
  const std::string get = "InetGet(" + quoted(viaProxy) + ", " + quoted(target()) + ", 1)";
  const ScriptResult r = runScript("$t = HttpSetProxy(2, " + quoted(proxy) + ", \"user\", \"secret\") & \"|\" & " +
                                   get + "\nHttpSetProxy(1)\n$t = $t & \"|\" & " + get +
                                   "\nHttpSetProxy(2)\nConsoleWrite($t & \"|\" & " + get + ")");
  EXPECT_EQ(r.output, "1|1|0|1");
  EXPECT_EQ(server_.requestTargets(), (std::vector<std::string>{viaProxy, viaProxy}));
  EXPECT_TRUE(fileContents(target()) == big_);
}

TEST(Ping, LoopbackAnswers) {
  const ScriptResult r = runScript(
      "$a = Ping(\"127.0.0.1\")\n$e = @error\n$b = Ping(\"127.0.0.1\", 250)\n"
      "ConsoleWrite(($a >= 1) & \"|\" & $e & \"|\" & ($b >= 1) & \"|\" & @error)");
  EXPECT_EQ(r.output, "1|0|1|0");
}

}  // namespace
}  // namespace wexlar
