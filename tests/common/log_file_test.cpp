/*
 * Checks where CLogFile puts its entries, how it stamps them and how it behaves when several
 * threads write. The fixture gives each test its own program folder and replaces the log clock
 * with a settable one, so file paths and time stamps are exact. A logger needs InitLogDir and
 * SetLogFileName before its first entry; after that, each WriteLog picks the dated folder from the
 * current clock. The tests read the files back and compare bytes, line ends included.
 */
#include "common/log_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using std::chrono::sys_days;
using namespace std::chrono_literals;
using namespace std::chrono;

system_clock::time_point Utc(year_month_day day, hours h, minutes m, seconds s = 0s,
                             milliseconds ms = 0ms) {
    return sys_days{day} + h + m + s + ms;
}

class LogFileTest : public testing::Test {
protected:
    // 1:00 UTC is 9:00 in UTC+8, which is why entries of tests that leave the clock alone land in
    // Log/2026/3/7/9 and start with 9:0:0.0.
    void SetUp() override { SetNow(Utc(2026y / 3 / 7, 1h, 0min)); }
    // The installed clock holds a pointer to this fixture, so it has to be replaced before the
    // fixture is destroyed.
    void TearDown() override { SetLogClock({}); }

    // The time is stored before the clock that reads it is installed. now_ is atomic because the
    // concurrent test's writer threads read it through the lambda.
    void SetNow(system_clock::time_point when) {
        now_ = when;
        SetLogClock([this] { return now_.load(); });
    }

    CLogFile Logger(const wchar_t* name) {
        CLogFile log;
        log.InitLogDir();
        log.SetLogFileName(name);
        return log;
    }

    std::string Read(const std::string& relative) const { return folder_.dir().Read(relative); }

    bdtest::ScopedProgramFolder folder_;
    std::atomic<system_clock::time_point> now_;
};

TEST_F(LogFileTest, InitLogDirCreatesTheLogFolderBesideTheProgram) {
    CLogFile log;
    EXPECT_EQ(log.InitLogDir(), folder_.str() + "Log/");
    EXPECT_TRUE(std::filesystem::is_directory(folder_.dir().path() / "Log"));
    log.SetLogFileName(L"UILog.txt");
    // A null name is ignored and the name set before stays.
    log.SetLogFileName(nullptr);
    EXPECT_EQ(log.fileName(), "UILog.txt");
}

TEST_F(LogFileTest, EntriesAreDatedInUtcPlusEightAcrossMidnight) {
    // Path parts and time fields are written without leading zeros, milliseconds too: 4 ms after
    // 9:02:03 gives "9:2:3.4".
    struct Case {
        system_clock::time_point utc;
        const char* file;
        const char* line;
    } cases[] = {
        // The last evening of the year in UTC is New Year's morning in UTC+8.
        {Utc(2026y / 12 / 31, 23h, 30min, 15s, 250ms), "Log/2027/1/1/7/t.txt", "7:30:15.250 x\r\n"},
        {Utc(2026y / 3 / 7, 1h, 2min, 3s, 4ms), "Log/2026/3/7/9/t.txt", "9:2:3.4 x\r\n"},
        {Utc(2026y / 3 / 6, 16h, 0min), "Log/2026/3/7/0/t.txt", "0:0:0.0 x\r\n"},
        {Utc(2026y / 3 / 6, 15h, 59min, 59s, 999ms), "Log/2026/3/6/23/t.txt", "23:59:59.999 x\r\n"},
        // Leap day, and the day after it, in a leap year and in a common year.
        {Utc(2028y / 2 / 28, 16h, 5min), "Log/2028/2/29/0/t.txt", "0:5:0.0 x\r\n"},
        {Utc(2028y / 2 / 29, 20h, 0min), "Log/2028/3/1/4/t.txt", "4:0:0.0 x\r\n"},
        {Utc(2027y / 2 / 28, 16h, 0min), "Log/2027/3/1/0/t.txt", "0:0:0.0 x\r\n"},
    };
    // One logger serves all the cases, so the dated folder must be worked out at every entry and
    // not once at InitLogDir.
    CLogFile log = Logger(L"t.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        SetNow(c.utc);
        log.WriteLog("%s\r\n", "x");
        EXPECT_EQ(Read(c.file), c.line);
    }
}

TEST_F(LogFileTest, WritesTheCallersBytesAndAppends) {
    CLogFile log = Logger(L"ServerInter.txt");
    // The %41 is part of an argument, not of the format, and must reach the file unchanged.
    log.WriteLog("url:[%s] code:[%d]\r\n", "http://h/a?b=%41", 9);
    log.WriteLog("second\n");
    EXPECT_EQ(Read("Log/2026/3/7/9/ServerInter.txt"),
              "9:0:0.0 url:[http://h/a?b=%41] code:[9]\r\n9:0:0.0 second\n");
}

TEST_F(LogFileTest, NullFormatWritesNothingAndLeavesTheLockFree) {
    CLogFile log = Logger(L"t.txt");
    const char* none = nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    log.WriteLog(none);
#pragma GCC diagnostic pop
    EXPECT_FALSE(std::filesystem::exists(folder_.dir().path() / "Log/2026"));
    // A second entry through the same logger shows that the refused call gave the lock back.
    log.WriteLog("after\r\n");
    EXPECT_EQ(Read("Log/2026/3/7/9/t.txt"), "9:0:0.0 after\r\n");
}

TEST_F(LogFileTest, DeletedLogFolderIsRecreatedByTheNextEntry) {
    CLogFile log = Logger(L"t.txt");
    log.WriteLog("one\r\n");
    std::filesystem::remove_all(folder_.dir().path() / "Log");
    // InitLogDir is not called again, so WriteLog itself has to create the whole folder chain.
    log.WriteLog("two\r\n");
    EXPECT_EQ(Read("Log/2026/3/7/9/t.txt"), "9:0:0.0 two\r\n");
}

TEST_F(LogFileTest, ANewHourStartsANewFolder) {
    CLogFile log = Logger(L"t.txt");
    log.WriteLog("nine\r\n");
    SetNow(Utc(2026y / 3 / 7, 2h, 0min));
    log.WriteLog("ten\r\n");
    EXPECT_EQ(Read("Log/2026/3/7/9/t.txt"), "9:0:0.0 nine\r\n");
    EXPECT_EQ(Read("Log/2026/3/7/10/t.txt"), "10:0:0.0 ten\r\n");
}

// Threads writing through one logger and through two loggers that share a
// file name: every entry arrives whole, none is lost.
TEST_F(LogFileTest, ConcurrentEntriesNeverInterleave) {
    constexpr int kThreads = 8;
    constexpr int kLines = 150;
    const std::string payload(300, 'p');
    CLogFile shared = Logger(L"UILog.txt");
    CLogFile sameFile = Logger(L"UILog.txt");
    CLogFile other = Logger(L"ErrorInfo.txt");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Threads 0, 3 and 6 share one logger, 1, 4 and 7 use a second logger on the same
            // file, and 2 and 5 write to another file. UILog.txt thus gets 6 * 150 = 900 entries
            // and ErrorInfo.txt 300.
            CLogFile& log = t % 3 == 0 ? shared : (t % 3 == 1 ? sameFile : other);
            for (int i = 0; i < kLines; ++i) {
                log.WriteLog("T%d L%d %s\r\n", t, i, payload.c_str());
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    std::map<int, int> nextLine;
    // getline removes the \n but keeps the \r, so the pattern ends with it. The whole line must
    // match, which a torn or mixed entry would not.
    std::regex entry("9:0:0\\.0 T([0-9]+) L([0-9]+) p{300}\r");
    for (const char* file : {"Log/2026/3/7/9/UILog.txt", "Log/2026/3/7/9/ErrorInfo.txt"}) {
        std::istringstream in(Read(file));
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(line, m, entry)) << file << ": " << line.substr(0, 60);
            int t = std::stoi(m[1]);
            // Each thread writes to one file only, so its line numbers must appear there as 0, 1,
            // 2 and so on. A gap, a repeat or a swap breaks the count.
            EXPECT_EQ(std::stoi(m[2]), nextLine[t]++) << "thread " << t << " lost or reordered";
        }
    }
    // A thread with no entries at all would be missing from the map, and the loop below would
    // never look at it.
    ASSERT_EQ(nextLine.size(), size_t(kThreads));
    for (auto [t, count] : nextLine) {
        EXPECT_EQ(count, kLines) << "thread " << t;
    }
}

TEST(CreateDirs, CreatesEveryLevel) {
    bdtest::TempDir dir;
    std::string deep = dir.str() + "a/b/c/d";
    EXPECT_TRUE(CLogFile::CreateDirs(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(CLogFile::CreateDirs(deep)) << "existing levels are fine";
    EXPECT_FALSE(CLogFile::CreateDirs(""));
    // A plain file in the middle of the path cannot serve as a folder level, so the call must
    // fail.
    dir.Write("file", "x");
    EXPECT_FALSE(CLogFile::CreateDirs(dir.str() + "file/sub"));
}

}  // namespace
