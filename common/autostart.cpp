#include "common/autostart.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/service_settings.h"
#include "platform/sys/autostart.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"

namespace {
constexpr const char* kIconFile = "Brightdesk.png";
}  // namespace

bool SetAutoStart(int mode) {
    if (mode != 0 && mode != 1) {
        return true;
    }
    auto settings = CurrentServiceSettings();
    const std::string executable = bd::sys::ExecutablePath();
    // The program's icon file is part of its folder, beside the executable.
    std::string icon = std::filesystem::path(executable).replace_filename(kIconFile).string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(icon, error)) {
        icon.clear();
    }
    bool ok = bd::sys::SetAutostartEntry(settings->autostartFileName, "塔维联屏", executable,
                                         mode == 1, icon);
    if (!ok && mode == 1) {
        bd::sys::DebugPrintf("开机启动设置失败, err code:[%d]\r\n", errno);
    } else if (ok && mode == 1) {
        bd::sys::DebugOutput(bd::sys::AutostartFolder() + "\r\n");
    }
    return ok;
}
