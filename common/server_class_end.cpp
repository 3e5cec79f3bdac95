// CServerInterface: the end of a class on the activity server.
#include "common/process_objects.h"
#include "common/server_interface.h"
#include "common/service_settings.h"
#include "common/url_query.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "platform/sys/text_format.h"

int CServerInterface::QuestFinishedClass(std::wstring ctid, std::wstring courseId,
                                         std::wstring classId, int screenType) {
    SetErrorText({});
    try {
        auto settings = CurrentServiceSettings();
        const bool first = FirstActivityServer.load() != 0;
        const std::string& server = first ? settings->activityServer1 : settings->activityServer2;
        if (server.empty()) {
            SetErrorText(MissingSettingText("Servers", first ? "Activity1" : "Activity2"));
            return -1;
        }
        std::string url = bd::sys::Format(
            "%s/classroom/endClassTheme?courseId=%s&classId=%s&ctId=%s&screenType=%d&version=%s"
            "&close=1",
            server.c_str(), QueryValueAsGiven(WideToAnsi(courseId)).c_str(),
            QueryValueAsGiven(WideToAnsi(classId)).c_str(),
            QueryValueAsGiven(WideToAnsi(ctid)).c_str(), screenType, "3.8.1");
        bd::sys::DebugOutput(url + "\r\n");
        std::string body;
        int status = 0;
        if (HttpRequest(url, 6, body, status) != 0) {
            SetErrorText(L"网络错误");
            return -1;
        }
        if (body.empty()) {
            SetErrorText(L"数据为空");
        }
        return 0;
    } catch (...) {
        SetErrorText(L"网络错误");
        return -1;
    }
}
