#include "builtins/internet_download.h"

#include <memory>

namespace wexlar {

namespace {

constexpr DWORD kReadSize = 1024;

struct DownloadJob {
  std::shared_ptr<DownloadProgress> progress;
  HINTERNET request;  // owned through progress->readHandle
  DownloadHandles handles;
};

// Reads until the data ends; false when a read or a write failed.
bool copyToFile(DownloadProgress& progress, HINTERNET request, HANDLE file) {
  char buffer[kReadSize];
  while (!progress.stopRequested) {
    DWORD got = 0;
    if (!InternetReadFile(request, buffer, kReadSize, &got)) return false;
    if (got == 0) return true;
    DWORD written = 0;
    if (!WriteFile(file, buffer, got, &written, nullptr) || written != got) return false;
    progress.bytesRead += static_cast<int32_t>(got);
  }
  return true;
}

DWORD WINAPI runDownload(void* parameter) {
  std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
  DownloadProgress& progress = *job->progress;
  const bool complete = copyToFile(progress, job->request, job->handles.file.get());

  job->handles.file.reset();
  if (HINTERNET request = progress.readHandle.exchange(nullptr)) InternetCloseHandle(request);
  job->handles.connection.reset();
  job->handles.root.reset();
  if (!complete) progress.bytesRead = -1;
  progress.active = false;  // the script's thread may now start another download
  return 0;
}

}  // namespace

bool startDownload(InternetState& state, DownloadHandles handles) {
  state.thread.reset();  // the previous download's thread has finished its work
  auto job = std::make_unique<DownloadJob>();
  DownloadProgress& progress = *state.progress;
  job->progress = state.progress;
  job->request = handles.request.get();
  progress.readHandle = handles.request.release();
  job->handles = std::move(handles);
  progress.bytesRead = 0;
  progress.active = true;
  state.thread.reset(CreateThread(nullptr, 0, &runDownload, job.get(), 0, nullptr));
  if (!state.thread) {
    if (HINTERNET request = progress.readHandle.exchange(nullptr)) InternetCloseHandle(request);
    progress.bytesRead = -1;
    progress.active = false;
    return false;  // the job and its handles close here
  }
  static_cast<void>(job.release());  // the thread owns it now
  return true;
}

}  // namespace wexlar
