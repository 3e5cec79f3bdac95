#include "common/unit_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/program_folder.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs a query on its own connection and returns the first column of every row.
std::vector<std::string> Query(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

TEST(UnitDatabase, FirstStartCreatesBothTables) {
    bdtest::ScopedProgramFolder folder;
    {
        CSaveDb db;
        EXPECT_TRUE(db.isOpen());
        EXPECT_EQ(db.path(), folder.str() + "UnitInfo.db");
    }
    std::string path = folder.str() + "UnitInfo.db";
    EXPECT_EQ(Query(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
              (std::vector<std::string>{"unitinfo", "unitinfoversion"}));
    EXPECT_EQ(Query(path, "SELECT name FROM pragma_table_info('unitinfo')"),
              (std::vector<std::string>{"unitid", "unitname"}));
    EXPECT_EQ(Query(path, "SELECT name FROM pragma_table_info('unitinfoversion')"),
              (std::vector<std::string>{"unitversion"}));
}

TEST(UnitDatabase, SecondStartKeepsTheStoredRows) {
    bdtest::ScopedProgramFolder folder;
    std::string path = folder.str() + "UnitInfo.db";
    { CSaveDb first; }
    Query(path, "INSERT INTO unitinfo VALUES(7, '第一中学')");
    { CSaveDb second; }
    EXPECT_EQ(Query(path, "SELECT unitname FROM unitinfo WHERE unitid=7"),
              (std::vector<std::string>{"第一中学"}));
}

TEST(UnitDatabase, ChinesePathReachesSqliteAsUtf8) {
    bdtest::TempDir dir;
    auto folder = dir.path() / "课堂程序";
    std::filesystem::create_directory(folder);
    std::string previous = bd::sys::ProgramFolder();
    bd::sys::SetProgramFolder(folder.string());
    { CSaveDb db; }
    bd::sys::SetProgramFolder(previous);
    EXPECT_TRUE(std::filesystem::exists(folder / "UnitInfo.db"));
}

TEST(UnitDatabase, UnopenableDatabaseLeavesAUsableObject) {
    bdtest::TempDir dir;
    std::string previous = bd::sys::ProgramFolder();
    // A folder in place of the database file cannot be opened by anyone, root included.
    std::filesystem::create_directory(dir.path() / "UnitInfo.db");
    bd::sys::SetProgramFolder(dir.str());
    {
        CSaveDb db;
        EXPECT_FALSE(db.isOpen());
        db.SetStopFlag(true);
        EXPECT_TRUE(db.stopFlag());
    }
    bd::sys::SetProgramFolder(previous);
}

}  // namespace
