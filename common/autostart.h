// The program's autostart switch.
#pragma once

// Mode 1 adds the autostart entry for this executable, mode 0 removes it,
// any other mode does nothing. False when the entry could not be changed.
bool SetAutoStart(int mode);
