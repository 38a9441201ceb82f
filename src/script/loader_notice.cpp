// The loader's notices, in the runner's own resource strings.
#include <windows.h>

#include <string>

#include "res/resource_ids.h"
#include "script/archive_loader.h"

namespace wexlar::archive {

namespace {

constexpr UINT kOpenFailedMessage = 103;

void showMessageBox(std::string_view caption, std::string_view text) {
  const std::string c(caption), t(text);
  MessageBoxA(nullptr, t.c_str(), c.c_str(), MB_SETFOREGROUND | MB_SYSTEMMODAL | MB_ICONERROR);
}

std::string loadResourceString(UINT id, const char* fallback) {
  char buffer[512];
  const int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string(fallback);
}

}  // namespace

void noticeScriptError(LoaderNotice notice, std::string_view text) {
  (notice ? notice : showMessageBox)(loadResourceString(IDS_ERROR_CAPTION, "Wexlar Error"), text);
}

void noticeUnopenableScript(LoaderNotice notice) {
  noticeScriptError(notice, loadResourceString(kOpenFailedMessage, "Unable to open the script file."));
}

}  // namespace wexlar::archive
