#pragma once
// What every download and size query starts with: the URL taken apart by the
// system's parser, and a root internet handle opened with the proxy setting
// of the URL's kind.
#include <windows.h>
#include <wininet.h>

#include <optional>
#include <string>
#include <string_view>

#include "builtins/internet_state.h"
#include "platform/internet_handles.h"

namespace wexlar {

// FTP URLs go to the FTP service; every other scheme but Gopher (which is
// refused) is asked over HTTP.
enum class UrlKind { Http, Ftp, Gopher };

struct InternetUrl {
  UrlKind kind = UrlKind::Http;
  bool secure = false;  // https: the request is made over TLS
  std::string host, user, password;
  std::string path;  // the URL path followed by its query
  INTERNET_PORT port = 0;

  // The user and password for a connection: none when the URL names none.
  const char* userOrNull() const { return user.empty() ? nullptr : user.c_str(); }
  const char* passwordOrNull() const { return password.empty() ? nullptr : password.c_str(); }
};

// Nothing when the parser rejects the URL.
std::optional<InternetUrl> crackUrl(const std::string& url);

// The root handle for `setting`, or an empty owner on failure.
UniqueInternetHandle openInternetRoot(const ProxySetting& setting);

// The HTTP status of a request, 0 when it has none (an FTP transfer).
DWORD httpStatus(HINTERNET request);
// A response that carries no file: a client or server error status.
inline bool isHttpError(DWORD status) { return status >= 400; }

}  // namespace wexlar
