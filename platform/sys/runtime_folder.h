// Per-user runtime folder for the programs' locks and local sockets, in place
// of the session-wide names of Windows (named mutexes, window titles).
#pragma once

#include <string>

namespace bd::sys {

// "$XDG_RUNTIME_DIR/" when that is a private folder of this user, otherwise the
// private temporary folder. Ends in '/'; empty when neither can be had.
std::string RuntimeFolder();

}  // namespace bd::sys
