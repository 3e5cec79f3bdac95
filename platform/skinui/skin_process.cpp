#include "platform/skinui/skin_process.h"

#include <cstdlib>

namespace bd::skin {

void PrepareSkinProcess() {
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0' && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
}

}  // namespace bd::skin
