#pragma once
// The download thread: copies what a request delivers into a local file,
// 1024 bytes at a time, counting the bytes in the internet state, until the
// data ends, a read or write fails, or the program asks downloads to stop.
#include "builtins/internet_state.h"
#include "platform/internet_handles.h"
#include "platform/kernel_handles.h"

namespace wexlar {

struct DownloadHandles {
  UniqueInternetHandle root;
  UniqueInternetHandle connection;  // FTP without a proxy only
  UniqueInternetHandle request;
  UniqueHandle file;
};

// Starts the thread, which takes the handles over and closes them when it
// ends. `state.progress->active` is set before it starts and cleared as the
// thread's last act.
// False when no thread could be started (the handles are closed then).
bool startDownload(InternetState& state, DownloadHandles handles);

}  // namespace wexlar
