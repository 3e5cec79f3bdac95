// Private per-user temporary folder, in place of the Windows temporary folder.
// Files such as the cookie jar, the QR bitmap and downloads live here, never
// straight in a shared /tmp.
#pragma once

#include <string>

namespace bd::sys {

// "$XDG_RUNTIME_DIR/brightdesk/" when the runtime folder exists, otherwise
// "${TMPDIR:-/tmp}/brightdesk-<uid>/". The folder is created with mode 0700 and
// must be a real directory owned by this user with no access for others;
// anything else (a symlink planted by another user, say) gives an empty text.
std::string PrivateTempFolder();

}  // namespace bd::sys
