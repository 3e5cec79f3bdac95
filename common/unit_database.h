// The small local database "UnitInfo.db" beside the executable: the units
// (schools) and the version of their list. The main dialog keeps it open for
// its whole life.
#pragma once

#include <string>

struct sqlite3;

class CSaveDb {
public:
    // Opens (or creates) the database and makes sure both tables exist. A
    // database that cannot be opened leaves the object usable; every later
    // statement then fails inside SQLite.
    CSaveDb();
    virtual ~CSaveDb();
    CSaveDb(const CSaveDb&) = delete;
    CSaveDb& operator=(const CSaveDb&) = delete;

    void SetStopFlag(bool stop);
    bool stopFlag() const;
    const std::string& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }

private:
    bool stopFlag_ = false;
    std::string path_;
    sqlite3* db_ = nullptr;
};
