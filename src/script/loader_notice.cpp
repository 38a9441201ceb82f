// The loader's notices, in the texts of the message table.
#include <string>

#include "platform/system_messages.h"
#include "res/resource_ids.h"
#include "script/archive_loader.h"

namespace wexlar::archive {

namespace {

constexpr int kOpenFailedMessage = 103;

void showMessageBox(std::string_view caption, std::string_view text) { showErrorBox(nullptr, text, caption); }

}  // namespace

void noticeScriptError(LoaderNotice notice, std::string_view text) {
  (notice ? notice : showMessageBox)(tableMessage(IDS_ERROR_CAPTION), text);
}

void noticeUnopenableScript(LoaderNotice notice) {
  noticeScriptError(notice, tableMessage(kOpenFailedMessage));
}

}  // namespace wexlar::archive
