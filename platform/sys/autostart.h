// Autostart at sign-in to the desktop, in place of the registry's Run value:
// an XDG autostart entry "$XDG_CONFIG_HOME/autostart/<fileName>" (default
// ~/.config/autostart).
#pragma once

#include <string>

namespace bd::sys {

// The folder that holds the user's autostart entries, ending in '/'; empty when
// the user has no home folder.
std::string AutostartFolder();

// Writes the entry that starts `executable` (an absolute path) with the given
// display name and, when `icon` is not empty, that icon file (an absolute
// path), or removes it. False when the entry could not be written or removed,
// when a path is not absolute or holds a control character, and when
// `fileName` is not a bare file name.
bool SetAutostartEntry(const std::string& fileName, const std::string& displayName,
                       const std::string& executable, bool enable, const std::string& icon = {});

// The Exec value for one program path, quoted by the Desktop Entry rules.
std::string DesktopExecQuote(const std::string& executable);

}  // namespace bd::sys
