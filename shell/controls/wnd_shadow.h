// Drop shadows of windows. On Linux a window's shadow is the compositor's
// business and the program never makes a shadow window, so registering the
// shadow window class only keeps its result rule: true the first time,
// false after that.
#pragma once

class CWndShadow {
public:
    // The instance handle is kept for shadow windows, which never exist here.
    static bool RegisterShadowClass(void* instance);
};

bool RegisterShadowClass(void* instance);
