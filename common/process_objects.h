// The objects the main program keeps for its whole life. They are defined in
// one translation unit, in this order, so they are built in this order and
// destroyed in reverse. Lock order: the client-selection lock before the
// command-link locks; logLock may be taken last under any lock, nothing under it.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "common/cookie_record.h"
#include "common/course_context.h"
#include "common/guarded.h"
#include "common/user_info.h"

using CookieNameValueMap = std::map<std::string, std::string>;

// Login cookies of the last sign-in; each holds its own lock.
extern Guarded<CookieRecords> CookieList;
extern Guarded<CookieNameValueMap> CookieMap;
extern Guarded<CourseContextRecord> CourseContext;
extern std::mutex browserLock;
// The command link's tables.
extern std::mutex studentLock;
extern std::mutex statusLock;
extern std::mutex shareTextLock;
extern std::mutex clientLock;
// The page windows' switch to the class end.
extern std::mutex classEndSwitchLock;
// The signed-in teacher; a sign-in replaces the whole record.
extern Guarded<UserInfoRecord> CurrentUser;

// Names the page scripts call on the dispatch object.
namespace DispatchNames {
inline constexpr const wchar_t* kClose = L"CB_Close";
inline constexpr const wchar_t* kCustomFunction = L"CB_CustomFunction";
inline constexpr const wchar_t* kCustomFunctionAdd = L"CB_CustomFunctionAdd";
inline constexpr const wchar_t* kCustomFunctionWithParams = L"CB_CustomFunctionWithParams";
inline constexpr const wchar_t* kIsOurCustomBrowser = L"CB_IsOurCustomBrowser";
inline constexpr const wchar_t* kShowModalDialog = L"CB_ShowModalDialog";
inline constexpr const wchar_t* kShowModelessDialog = L"CB_ShowModelessDialog";
}  // namespace DispatchNames

extern std::mutex logLock;
extern std::mutex qrLock;
extern std::mutex unitDbLock;
extern std::mutex clientSelectionLock;

// Plain values, written on the UI thread and read anywhere.
extern std::atomic<bool> DebugLoggingEnabled;  // [ConfigInfo] Debug of Configure.ini
extern std::atomic<int> FirstActivityServer;   // 1: the first activity server, 0: the second
extern std::atomic<int> ThirdScreenMode;
extern std::atomic<int> MultiScreenMode;
