// The web module's one exported function (web_module.h).
#include "shell/page_window/web_module.h"

extern "C" __attribute__((visibility("default"))) IWebModule* BrightdeskWebModule(int version) {
    if (version != kWebModuleVersion) {
        return nullptr;
    }
    return NewWebModule().release();
}
