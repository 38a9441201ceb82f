#include "builtins/internet_download.h"

#include <memory>

namespace wexlar {

namespace {

constexpr DWORD kReadSize = 1024;

struct DownloadJob {
  InternetState* state;
  HINTERNET request;  // owned through state->readHandle
  DownloadHandles handles;
};

// Reads until the data ends; false when a read or a write failed.
bool copyToFile(InternetState& state, HINTERNET request, HANDLE file) {
  char buffer[kReadSize];
  while (!state.stopRequested) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer, kReadSize, &got)) return false;
    if (got == 0) return true;
    DWORD written = 0;
    if (!WriteFile(file, buffer, got, &written, nullptr) || written != got) return false;
    state.bytesRead += static_cast<int32_t>(got);
  }
  return true;
}

DWORD WINAPI runDownload(void* parameter) {
  std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
  InternetState& state = *job->state;
  const bool complete = copyToFile(state, job->request, job->handles.file.get());

  job->handles.file.reset();
  if (HINTERNET request = state.readHandle.exchange(nullptr)) InternetCloseHandle(request);
  job->handles.connection.reset();
  job->handles.root.reset();
  if (!complete) state.bytesRead = -1;
  state.active = false;  // last: the script's thread may now start another download
  return 0;
}

}  // namespace

bool startDownload(InternetState& state, DownloadHandles handles) {
  state.thread.reset();  // the previous download's thread has finished its work
  auto job = std::make_unique<DownloadJob>();
  job->state = &state;
  job->request = handles.request.get();
  state.readHandle = handles.request.release();
  job->handles = std::move(handles);
  state.bytesRead = 0;
  state.active = true;
  state.thread.reset(CreateThread(nullptr, 0, &runDownload, job.get(), 0, nullptr));
  if (!state.thread) {
    if (HINTERNET request = state.readHandle.exchange(nullptr)) InternetCloseHandle(request);
    state.bytesRead = -1;
    state.active = false;
    return false;  // the job and its handles close here
  }
  static_cast<void>(job.release());  // the thread owns it now
  return true;
}

}  // namespace wexlar
