// The dated file log: "<program folder>Log/<year>/<month>/<day>/<hour>/<file>",
// dated in UTC+8, every entry prefixed with the time of day and appended under
// the one process-wide log lock. A file that cannot be written is told once
// in the debug output, and the entry is gone without.
#pragma once

#include <chrono>
#include <functional>
#include <string>

class CLogFile {
public:
    // Sets the root to "<program folder>Log/", creates that folder and returns it.
    std::string InitLogDir();
    // A null name leaves the current one.
    void SetLogFileName(const wchar_t* name);
    // Appends one entry: the prefix "H:M:S.ms " and the formatted text as given.
    // Outside text goes in as a "%s" argument, never as the format.
    void WriteLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Creates every level of the folder path; false when the last level is
    // missing, with the reason in `error` (an errno value) when given.
    static bool CreateDirs(const std::string& path, int* error = nullptr);

    const std::string& folder() const { return folder_; }
    const std::string& fileName() const { return fileName_; }

private:
    std::string folder_;
    std::string fileName_;
};

// The clock the logger reads (the system clock unless a test sets another).
using LogClock = std::function<std::chrono::system_clock::time_point()>;
void SetLogClock(LogClock clock);

// The UTC+8 wall time of a point in time, as the log tree and prefix use it.
struct LogTime {
    int year, month, day, hour, minute, second, millisecond;
};
LogTime ToLogTime(std::chrono::system_clock::time_point when);
