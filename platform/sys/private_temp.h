// Private per-user temporary folder, in place of the Windows temporary folder.
// Files such as the cookie jar, the QR bitmap and downloads live here, never
// straight in a shared /tmp.
#pragma once

#include <string>

namespace bd::sys {

// "$XDG_RUNTIME_DIR/brightdesk/" when the runtime folder is private, otherwise
// "${TMPDIR:-/tmp}/brightdesk-<uid>/". The folder is created with mode 0700 and
// must be a real directory owned by this user with no access for others. When
// that name is taken by anything else (a folder, file or symlink another user
// planted in the shared folder, say), "${XDG_CACHE_HOME:-$HOME/.cache}/brightdesk/"
// is used instead, and the debug output says so once. Empty only when none of
// them can be had.
std::string PrivateTempFolder();

}  // namespace bd::sys
