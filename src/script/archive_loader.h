#pragma once
// How the script loader tells the user that the executable carries no
// readable script: by default a message box ("Wexlar Error" / "Unable to open
// the script file."); a caller without a desktop (/ErrorStdOut, a test) hands
// the loader its own notice.
#include <string_view>

namespace wexlar::archive {

using LoaderNotice = void (*)(std::string_view caption, std::string_view text);


}  // namespace wexlar::archive
