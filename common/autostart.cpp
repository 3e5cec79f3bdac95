#include "common/autostart.h"

#include <cerrno>
#include <cstring>

#include "common/service_settings.h"
#include "platform/sys/autostart.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"

bool SetAutoStart(int mode) {
    if (mode != 0 && mode != 1) {
        return true;
    }
    auto settings = CurrentServiceSettings();
    bool ok = bd::sys::SetAutostartEntry(settings->autostartFileName, "塔维联屏",
                                         bd::sys::ExecutablePath(), mode == 1);
    if (!ok && mode == 1) {
        bd::sys::DebugPrintf("开机启动设置失败, err code:[%d]\r\n", errno);
    } else if (ok && mode == 1) {
        bd::sys::DebugOutput(bd::sys::AutostartFolder() + "\r\n");
    }
    return ok;
}
