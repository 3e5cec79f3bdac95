#include "platform/skinui/skin_process.h"

#include <cstdlib>

namespace bd::skin {

void PrepareSkinProcess() {
    // Qt's factors would multiply the skin's own scaling: none of them applies.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    unsetenv("QT_SCALE_FACTOR");
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0' && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

}  // namespace bd::skin
