#pragma once
// Owner of a WinINet handle (session, connection or request).
#include <windows.h>
#include <wininet.h>

#include "platform/unique_resource.h"

namespace wexlar {

using UniqueInternetHandle = UniqueResource<NullMeansNone<HINTERNET, &InternetCloseHandle>>;

}  // namespace wexlar
