/*
 * Splits a URL into its parts with the system's URL parser, opens a root internet handle set up
 * from a proxy setting, and reads the numeric HTTP status of a request. crackUrl sorts the scheme
 * into FTP, Gopher or HTTP and joins the path with its query. openInternetRoot also takes the
 * process out of the library's offline mode before handing the owned root back. The functions keep
 * no state between calls.
 */
#include "builtins/internet_session.h"

namespace wexlar {

namespace {

// Each of the five part buffers is preallocated to this many chars, and its length field tells the
// parser that size.
constexpr DWORD kUrlPartCapacity = 1024;

// The proxy settings' root access types by mode.
DWORD accessType(int32_t mode) {
  // Any mode other than 1 or 2, 0 included, falls back to the system's preconfigured settings.
  switch (mode) {
    case 1: return INTERNET_OPEN_TYPE_DIRECT;
    case 2: return INTERNET_OPEN_TYPE_PROXY;
    default: return INTERNET_OPEN_TYPE_PRECONFIG;
  }
}

// Libraries newer than 1.0 know an offline mode; the process is put into the
// connected state so no request is answered from the cache alone.
void leaveOfflineMode(HINTERNET root) {
  INTERNET_VERSION_INFO version{};
  DWORD size = sizeof version;
  if (!InternetQueryOptionA(root, INTERNET_OPTION_VERSION, &version, &size)) return;
  // Only versions above 1.0 pass, so 1.1 or 2.0 change the state and 1.0 leaves it as it is.
  if (version.dwMajorVersion > 1 || (version.dwMajorVersion == 1 && version.dwMinorVersion > 0)) {
    INTERNET_CONNECTED_INFO connected{INTERNET_STATE_CONNECTED, 0};
    // The null handle applies the connected state to the whole process rather than to this root
    // alone.
    InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECTED_STATE, &connected, sizeof connected);
  }
}

}  // namespace

std::optional<InternetUrl> crackUrl(const std::string& url) {
  std::string host(kUrlPartCapacity, '\0'), user(kUrlPartCapacity, '\0'), password(kUrlPartCapacity, '\0'),
      path(kUrlPartCapacity, '\0'), extra(kUrlPartCapacity, '\0');
  URL_COMPONENTSA parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = kUrlPartCapacity;
  parts.lpszUserName = user.data();
  parts.dwUserNameLength = kUrlPartCapacity;
  parts.lpszPassword = password.data();
  parts.dwPasswordLength = kUrlPartCapacity;
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = kUrlPartCapacity;
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = kUrlPartCapacity;
  if (!InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return std::nullopt;

  InternetUrl cracked;
  switch (parts.nScheme) {
    case INTERNET_SCHEME_FTP: cracked.kind = UrlKind::Ftp; break;
    case INTERNET_SCHEME_GOPHER: cracked.kind = UrlKind::Gopher; break;
    // Every other scheme, https included, is treated as HTTP; the secure flag below keeps the
    // https distinction.
    default: cracked.kind = UrlKind::Http; break;
  }
  cracked.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  // The parser sets each length to the part's actual size, so only that many chars are copied, not
  // the whole buffer.
  cracked.host.assign(host.c_str(), parts.dwHostNameLength);
  cracked.user.assign(user.c_str(), parts.dwUserNameLength);
  cracked.password.assign(password.c_str(), parts.dwPasswordLength);
  cracked.path.assign(path.c_str(), parts.dwUrlPathLength);
  // The query follows the path, so /a/b and ?x=1 give /a/b?x=1.
  cracked.path.append(extra.c_str(), parts.dwExtraInfoLength);
  cracked.port = parts.nPort;
  return cracked;
}

UniqueInternetHandle openInternetRoot(const ProxySetting& setting) {
  const bool named = setting.mode == 2;
  // Only the named-proxy mode passes a proxy list and a bypass for local addresses; the other
  // modes pass null for both.
  UniqueInternetHandle root(InternetOpenA(nullptr, accessType(setting.mode), named ? setting.proxy.c_str() : nullptr,
                                          named ? "<local>" : nullptr, 0));
  if (!root) return root;
  leaveOfflineMode(root.get());
  if (named && !setting.user.empty()) {
    InternetSetOptionA(root.get(), INTERNET_OPTION_PROXY_USERNAME, const_cast<char*>(setting.user.c_str()),
                       static_cast<DWORD>(setting.user.size()));
    // The password is revealed only here, after the user name is set, and only when a user name is
    // given.
    ClearSecret password = setting.password.reveal();
    InternetSetOptionA(root.get(), INTERNET_OPTION_PROXY_PASSWORD, password.data(),
                       static_cast<DWORD>(password.size()));
  }
  return root;
}

DWORD httpStatus(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  // The number flag asks for the status as a DWORD rather than text; a failed query gives 0.
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return status;
}

}  // namespace wexlar
