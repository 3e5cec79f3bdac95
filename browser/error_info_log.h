// The browser's error log: "ErrorInfo.txt" in the dated log tree.
#pragma once

#include "common/log_file.h"

inline CLogFile ErrorInfoLog() {
    CLogFile log;
    log.InitLogDir();
    log.SetLogFileName(L"ErrorInfo.txt");
    return log;
}
