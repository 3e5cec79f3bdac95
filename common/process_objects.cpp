#include "common/process_objects.h"

// Construction order matters: keep these definitions in this order.
Guarded<CookieRecords> CookieList;
Guarded<CookieNameValueMap> CookieMap;
Guarded<CourseContextRecord> CourseContext;
std::mutex browserLock;
std::mutex studentLock;
std::mutex statusLock;
std::mutex shareTextLock;
std::mutex clientLock;
std::mutex classEndSwitchLock;
Guarded<UserInfoRecord> CurrentUser;
std::mutex logLock;
std::mutex qrLock;
std::mutex unitDbLock;
std::mutex clientSelectionLock;

std::atomic<bool> DebugLoggingEnabled{false};
std::atomic<int> FirstActivityServer{1};
std::atomic<int> ThirdScreenMode{0};
std::atomic<int> MultiScreenMode{0};
