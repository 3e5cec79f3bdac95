#include "common/log_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "common/process_objects.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/text_format.h"
#include "platform/sys/write_failure.h"

namespace {

std::mutex g_clockMutex;
LogClock g_clock;

std::chrono::system_clock::time_point Now() {
    std::lock_guard lock(g_clockMutex);
    return g_clock ? g_clock() : std::chrono::system_clock::now();
}

}  // namespace

void SetLogClock(LogClock clock) {
    std::lock_guard lock(g_clockMutex);
    g_clock = std::move(clock);
}

LogTime ToLogTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    auto local = floor<milliseconds>(when) + hours(8);
    auto day = floor<days>(local);
    year_month_day ymd{day};
    hh_mm_ss time{local - day};
    return LogTime{int(ymd.year()),
                   int(unsigned(ymd.month())),
                   int(unsigned(ymd.day())),
                   int(time.hours().count()),
                   int(time.minutes().count()),
                   int(time.seconds().count()),
                   int(time.subseconds().count())};
}

std::string CLogFile::InitLogDir() {
    folder_ = bd::sys::ProgramFolder() + "Log/";
    std::error_code ec;
    std::filesystem::create_directory(folder_, ec);
    return folder_;
}

void CLogFile::SetLogFileName(const wchar_t* name) {
    if (name != nullptr) {
        fileName_ = WideToUtf8(name);
    }
}

bool CLogFile::CreateDirs(const std::string& path, int* error) {
    if (path.empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::error_code there;
    if (std::filesystem::is_directory(path, there)) {
        return true;
    }
    if (error != nullptr) {
        *error = ec ? ec.value() : ENOTDIR;
    }
    return false;
}

void CLogFile::WriteLog(const char* format, ...) {
    std::unique_lock lock(logLock);
    if (format == nullptr || folder_.empty() || fileName_.empty()) {
        return;
    }
    LogTime t = ToLogTime(Now());
    std::string hourFolder =
        bd::sys::Format("%s%d/%d/%d/%d/", folder_.c_str(), t.year, t.month, t.day, t.hour);
    const std::string path = hourFolder + fileName_;
    // Told once the lock is free: it is never held while calling out.
    auto tell = [&](int error) {
        lock.unlock();
        bd::sys::TellWriteFailure("WriteLog", path, error);
    };
    std::error_code ec;
    int error = 0;
    if (!std::filesystem::is_directory(hourFolder, ec) && !CreateDirs(hourFolder, &error)) {
        tell(error);
        return;
    }
    va_list args;
    va_start(args, format);
    std::string text = bd::sys::FormatV(format, args);
    va_end(args);

    std::string entry =
        bd::sys::Format("%d:%d:%d.%d ", t.hour, t.minute, t.second, t.millisecond) + text;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) {
        tell(errno);
        return;
    }
    std::fwrite(entry.data(), 1, entry.size(), file);
    std::fclose(file);
}
