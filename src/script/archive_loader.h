#pragma once
// How the script loader tells the user that there is no script to run (the
// executable carries none, the script file named cannot be read) or that a
// script file cannot be assembled: by default a message box under "Wexlar
// Error"; a caller without a desktop (/ErrorStdOut, a test) hands the loader
// its own notice.
#include <string_view>

namespace wexlar::archive {

using LoaderNotice = void (*)(std::string_view caption, std::string_view text);

// "Unable to open the script file."
void noticeUnopenableScript(LoaderNotice notice);
// `text` under the error caption.
void noticeScriptError(LoaderNotice notice, std::string_view text);

}  // namespace wexlar::archive
