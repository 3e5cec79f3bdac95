#include "common/unit_database.h"

#include <sqlite3.h>

#include <mutex>

#include "common/process_objects.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/write_failure.h"

CSaveDb::CSaveDb() : path_(bd::sys::ProgramFolder() + "UnitInfo.db") {
    if (sqlite3_open(path_.c_str(), &db_) != SQLITE_OK) {
        bd::sys::TellWriteFailure("CSaveDb", path_,
                                  db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory");
        // A failed open still hands back a handle that must be closed.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // From the second start on both fail because the tables exist; that is expected.
    sqlite3_exec(db_, "CREATE TABLE unitinfo(unitid INTEGER, unitname VARCHAR(256));", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db_, "CREATE TABLE unitinfoversion(unitversion INTEGER);", nullptr, nullptr,
                 nullptr);
}

CSaveDb::~CSaveDb() {
    sqlite3_close(db_);
}

void CSaveDb::SetStopFlag(bool stop) {
    std::lock_guard lock(unitDbLock);
    stopFlag_ = stop;
}

bool CSaveDb::stopFlag() const {
    std::lock_guard lock(unitDbLock);
    return stopFlag_;
}
