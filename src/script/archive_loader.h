#pragma once
// How the script loader tells the user that the executable carries no
// readable script. By default a message box ("Wexlar Error" / "Unable to open
// the script file."); a host without a desktop (a test) may take the notice
// itself.
#include <string_view>

namespace wexlar::archive {

using LoaderNotice = void (*)(std::string_view caption, std::string_view text);

// Replaces the notice; nullptr restores the message box.
void setLoaderNotice(LoaderNotice notice);

}  // namespace wexlar::archive
