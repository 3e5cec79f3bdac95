// What the process does for its browser environment before the web engine's
// libraries are there: the program loads them only once its first window is
// on screen (its web module), so none of this may need them.
#pragma once

#include <QStringList>

namespace bd::web {

// Before the QApplication exists: Chromium's switches, in the environment the
// engine reads when it starts (`switches` are added, "--no-proxy-server"). The
// sandbox stays on, except for root, where Chromium cannot start with it.
void PrepareProcess(const QStringList& switches);

// After the QApplication, right before the engine's libraries load: the GL
// context the engine's pages share with the windows (it looks for one as it
// loads). Made now rather than at the QApplication, whose own would hold up
// the first window. False when the platform cannot create it (offscreen).
bool MakeGlobalShareContext();

}  // namespace bd::web
