// Process set-up for programs with skin windows; call before QApplication.
// The skin library scales by DPI itself, so Qt's own high-DPI scaling is
// switched off. The windows place and raise themselves, which Wayland does
// not let a client do, so under Wayland the program asks for the X11
// platform (XWayland) unless a platform was chosen explicitly.
#pragma once

namespace bd::skin {

void PrepareSkinProcess();

}  // namespace bd::skin
