// Who is signed in, the user-info store of the main dialog and the reader of
// the launch account.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "common/log_file.h"

struct UserInfoRecord {
    int uid = 0;
    std::wstring realName;

    bool operator==(const UserInfoRecord&) const = default;
};

class CUserinfoManagerDelegate {
public:
    virtual ~CUserinfoManagerDelegate() = default;
    virtual void OnUserinfoChanged(int, int) {}
    virtual void OnUserinfoCleared() {}
};

// Owned by the main dialog; it holds the users it is given and a state flag.
class CUserinfoManager {
public:
    CUserinfoManager();
    ~CUserinfoManager();
    CUserinfoManager(const CUserinfoManager&) = delete;
    CUserinfoManager& operator=(const CUserinfoManager&) = delete;

    void SetDelegate(CUserinfoManagerDelegate* delegate) { delegate_ = delegate; }
    CUserinfoManagerDelegate* delegate() const { return delegate_; }
    void ClearUserinfoFlag() { stateFlag_ = 0; }
    int stateFlag() const { return stateFlag_; }
    const std::vector<UserInfoRecord>& users() const { return users_; }

private:
    std::vector<UserInfoRecord> users_;
    rapidjson::Document document_;
    int stateFlag_ = 0;
    CLogFile log_;
    CUserinfoManagerDelegate* delegate_ = nullptr;
};

// Takes "userName", "psw" and "fid" (strings only) out of the launch argument.
// 1 when the text does not parse or is null; 0 otherwise. Outputs that the
// text does not name stay as they were.
int ParseUserInfoJson(std::string json, std::wstring& userName, std::wstring& password,
                      std::wstring& fid);

// The launch argument for the debug log: the JSON text with the value of every
// top-level "psw" shown as "***", or "<N bytes, not a JSON object>".
std::string MaskLaunchArgument(const std::string& argument);

// Overwrites the launch argument in place once it has been read, so that the
// password it carries no longer shows in the process's command line
// (/proc/<pid>/cmdline, ps) for other local users. A null argument is ignored.
void WipeLaunchArgument(char* argument);
