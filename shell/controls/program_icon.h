// The program's icon, drawn with the skin in the sizes 16 to 256, for the
// windows that have a taskbar entry.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
