// The internet built-ins: downloads over HTTP(S) and FTP in the foreground
// or on a thread of their own, the size of a file behind a URL, the proxy
// settings they use, Ping, and the macros that follow a download. Failures
// are reported through the result (and @error for InetGetSize and Ping),
// never as script errors.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <icmpapi.h>
#include <wininet.h>

#include <charconv>
#include <cstring>
#include <string>

#include "builtins/builtin_families.h"
#include "builtins/internet_download.h"
#include "builtins/internet_session.h"
#include "builtins/ping_status.h"
#include "builtins/internet_state.h"
#include "engine/options.h"
#include "platform/winsock_session.h"

namespace wexlar {

namespace {

// HttpSetProxy / FtpSetProxy: only the texts given replace the stored ones.
template <bool kFtp>
int setProxy(BuiltinCall& call) {
  InternetState& net = call.familyState<InternetState>();
  ProxySetting& setting = kFtp ? net.ftp : net.http;
  const int32_t mode = call.args[0].toInt32();
  setting.mode = (mode == 1 || mode == 2) ? mode : 0;
  if (call.args.has(1)) setting.proxy = call.args[1].toText();
  if (call.args.has(2)) setting.user = call.args[2].toText();
  if (call.args.has(3)) setting.password.assign(call.args[3].toText());
  return 0;
}

// Opens what delivers the file's data: the URL itself over HTTP (and FTP
// through a named proxy), else an FTP connection and the file on it. An HTTP
// error status counts as failure: its page is not the file asked for.
bool openSource(BuiltinCall& call, const std::string& text, const InternetUrl& url, DWORD flags,
                DownloadHandles& handles) {
  const InternetState& net = call.familyState<InternetState>();
  handles.root = openInternetRoot(url.kind == UrlKind::Ftp ? net.ftp : net.http);
  if (!handles.root) return false;
  if (url.kind == UrlKind::Http || net.ftp.mode == 2) {
    handles.request.reset(InternetOpenUrlA(handles.root.get(), text.c_str(), nullptr, 0, flags, 0));
    return handles.request && !isHttpError(httpStatus(handles.request.get()));
  }
  handles.connection.reset(InternetConnectA(handles.root.get(), url.host.c_str(), url.port, url.userOrNull(),
                                            url.passwordOrNull(), INTERNET_SERVICE_FTP, 0, 0));
  if (!handles.connection) return false;
  const DWORD transfer = call.options().ftpBinaryMode ? FTP_TRANSFER_TYPE_BINARY : FTP_TRANSFER_TYPE_ASCII;
  handles.request.reset(FtpOpenFileA(handles.connection.get(), url.path.c_str(), GENERIC_READ, flags | transfer, 0));
  return static_cast<bool>(handles.request);
}

// InetGet(url, file [, reload [, background]]); URLDownloadToFile(url, file).
int inetGet(BuiltinCall& call) {
  call.result.setInt32(0);
  InternetState& net = call.familyState<InternetState>();
  if (net.downloading()) return 0;  // one download at a time
  net.progress->bytesRead = -1;
  const DWORD flags = call.args.intOr(2, 0) == 1 ? INTERNET_FLAG_RELOAD : 0;

  const std::string text(call.args[0].toText());
  const std::optional<InternetUrl> url = crackUrl(text);
  if (!url || url->kind == UrlKind::Gopher) return 0;
  DownloadHandles handles;
  if (!openSource(call, text, *url, flags, handles)) return 0;
  handles.file.reset(CreateFileA(call.args[1].c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handles.file || !startDownload(net, std::move(handles))) return 0;

  if (call.args.intOr(3, 0) != 1) {
    net.waitForDownload();
    if (net.progress->bytesRead < 0) return 0;
  }
  call.result.setInt32(1);
  return 0;
}

// The size of the HTTP file from its Content-Length, or -1.
int64_t httpFileSize(HINTERNET connection, const InternetUrl& url) {
  const char* accept[] = {"*/*", nullptr};
  const DWORD flags = INTERNET_FLAG_RELOAD | (url.secure ? INTERNET_FLAG_SECURE : 0);
  const UniqueInternetHandle request(
      HttpOpenRequestA(connection, nullptr, url.path.c_str(), nullptr, nullptr, accept, flags, 0));
  if (!request || !HttpSendRequestA(request.get(), nullptr, 0, nullptr, 0)) return -1;
  if (isHttpError(httpStatus(request.get()))) return -1;
  char length[16] = {};
  DWORD size = sizeof length;
  if (!HttpQueryInfoA(request.get(), HTTP_QUERY_CONTENT_LENGTH, length, &size, nullptr)) return -1;
  int64_t value = -1;
  const auto [end, error] = std::from_chars(length, length + size, value);
  return (error == std::errc() && end == length + size) ? value : -1;
}

int64_t ftpFileSize(HINTERNET connection, const InternetUrl& url) {
  const UniqueInternetHandle file(FtpOpenFileA(connection, url.path.c_str(), GENERIC_READ,
                                               INTERNET_FLAG_RELOAD | FTP_TRANSFER_TYPE_BINARY, 0));
  if (!file) return -1;
  DWORD high = 0;
  const DWORD low = FtpGetFileSize(file.get(), &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return -1;
  return (static_cast<int64_t>(high) << 32) | low;
}

// InetGetSize(url): the size in bytes, or 0 with @error 1.
int inetGetSize(BuiltinCall& call) {
  call.fail(1, 0);
  const std::optional<InternetUrl> url = crackUrl(std::string(call.args[0].toText()));
  if (!url || url->kind == UrlKind::Gopher) return 0;
  const bool ftp = url->kind == UrlKind::Ftp;
  const InternetState& net = call.familyState<InternetState>();
  const UniqueInternetHandle root = openInternetRoot(ftp ? net.ftp : net.http);
  if (!root) return 0;
  const UniqueInternetHandle connection(InternetConnectA(root.get(), url->host.c_str(), url->port, url->userOrNull(),
                                                         url->passwordOrNull(),
                                                         ftp ? INTERNET_SERVICE_FTP : INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return 0;
  const int64_t size = ftp ? ftpFileSize(connection.get(), *url) : httpFileSize(connection.get(), *url);
  if (size < 0) return 0;
  call.result.setInt64(size);
  call.setError(0);
  return 0;
}

struct IcmpHandleTraits {
  using Handle = HANDLE;
  static Handle none() noexcept { return INVALID_HANDLE_VALUE; }
  static bool valid(Handle handle) noexcept { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  static void free(Handle handle) noexcept { IcmpCloseHandle(handle); }
};
using UniqueIcmpHandle = UniqueResource<IcmpHandleTraits>;

constexpr DWORD kEchoSize = 36;
constexpr DWORD kDefaultPingTimeout = 4000;

// Ping(host [, timeout]): the round trip in ms (at least 1), or 0 with @error.
int ping(BuiltinCall& call) {
  call.result.setInt32(0);
  const int32_t timeout = call.args.intOr(1, 0);
  const std::string host(call.args[0].toText());

  const WinsockSession winsock;  // for the length of this call
  if (!winsock) return call.fail(4, 0);
  const UniqueIcmpHandle icmp(IcmpCreateFile());
  if (!icmp) return call.fail(4, 0);
  IPAddr destination = inet_addr(host.c_str());
  if (destination == INADDR_NONE) {
    const hostent* entry = gethostbyname(host.c_str());
    if (!entry || !entry->h_addr_list || !entry->h_addr_list[0]) return call.fail(4, 0);
    std::memcpy(&destination, entry->h_addr_list[0], sizeof destination);
  }

  char request[kEchoSize];
  std::memset(request, 0xAA, sizeof request);
  // The reply holds the echo record, the echoed data and room for an ICMP error.
  alignas(ICMP_ECHO_REPLY) char reply[sizeof(ICMP_ECHO_REPLY) + kEchoSize + 8];
  const DWORD replies = IcmpSendEcho(icmp.get(), destination, request, kEchoSize, nullptr, reply, sizeof reply,
                                     timeout > 0 ? static_cast<DWORD>(timeout) : kDefaultPingTimeout);
  const auto* echo = reinterpret_cast<const ICMP_ECHO_REPLY*>(reply);
  if (replies > 0 && echo->Status == IP_SUCCESS) {
    call.result.setInt32(echo->RoundTripTime > 0 ? static_cast<int32_t>(echo->RoundTripTime) : 1);
    return 0;
  }
  const DWORD status = replies > 0 ? echo->Status : GetLastError();
  return call.fail(pingErrorForStatus(status), 0);
}

constexpr BuiltinDeclaration kDeclarations[] = {
    {"HTTPSETPROXY", &setProxy<false>},
    {"FTPSETPROXY", &setProxy<true>},
    {"INETGET", &inetGet},
    {"URLDOWNLOADTOFILE", &inetGet},
    {"INETGETSIZE", &inetGetSize},
    {"PING", &ping},
};

// What @InetGetBytesRead and @InetGetActive read: the download, or none yet.
constexpr MacroEntry kMacros[] = {
    {"INETGETBYTESREAD",
     [](const Engine& engine, Variant& out) {
       const InternetState* net = familyStatesOf(engine).find<InternetState>();
       out.setInt32(net ? net->progress->bytesRead.load() : -1);
     }},
    {"INETGETACTIVE",
     [](const Engine& engine, Variant& out) {
       const InternetState* net = familyStatesOf(engine).find<InternetState>();
       out.setInt32(net && net->downloading() ? 1 : 0);
     }},
};

}  // namespace

std::span<const BuiltinDeclaration> internetBuiltins() { return kDeclarations; }
std::span<const MacroEntry> internetMacros() { return kMacros; }

}  // namespace wexlar
