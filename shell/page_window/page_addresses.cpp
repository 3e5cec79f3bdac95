#include "shell/page_window/page_addresses.h"

#include <cwchar>

#include "common/app_messages.h"
#include "common/service_settings.h"
#include "platform/sys/text_convert.h"

namespace {

// Values of the course context are query text as the service's addresses
// carried them (already escaped where needed), so they go in as they are; but
// a value from elsewhere (a page's script, a sign-in answer) must not end the
// value, add keys of its own or cut the address, so those characters are
// escaped.
std::wstring Q(const std::wstring& value) {
    std::wstring out;
    for (wchar_t c : value) {
        if (c == L'&' || c == L'#' || c == L'+' || c == L'?' || c == L'=' || c == L' ' ||
            c < 0x20 || c == 0x7F) {
            wchar_t escaped[4];
            std::swprintf(escaped, 4, L"%%%02X", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

std::wstring Server(const std::string& base) {
    return AnsiToWide(base);
}

}  // namespace

std::string ActivityServer(const ServiceSettings& settings, bool firstServer) {
    return firstServer ? settings.activityServer1 : settings.activityServer2;
}

std::wstring CourseListUrl(const ServiceSettings& settings) {
    return Server(settings.mainServer) + L"/course/getTeachCourse?from=2";
}

std::wstring TeacherCourseUrl(const ServiceSettings& settings, const CourseContextRecord& course) {
    return Server(settings.courseServer) + L"/mycourse/teachercourse?moocId=" + Q(course.courseid) +
           L"&clazzid=" + Q(course.classid) + L"&edit=true";
}

std::wstring ClassroomUrl(const ServiceSettings& settings, bool firstServer,
                          const CourseContextRecord& course, int uid) {
    return Server(ActivityServer(settings, firstServer)) + L"/classroomActive/teachList?courseId=" +
           Q(course.courseid) + L"&classId=" + Q(course.classid) + L"&ktId=" + Q(course.ctid) +
           L"&uid=" + std::to_wstring(uid) + L"&version=" + Q(course.version);
}

std::wstring ScorePageUrl(const ServiceSettings& settings, const CourseContextRecord& course) {
    return Server(settings.mainServer) + L"/active/prepareAddScore?courseId=" + Q(course.courseid) +
           L"&classId=" + Q(course.classid);
}

std::wstring QrScanLoginUrl(const ServiceSettings& settings, int width, int height) {
    return Server(settings.qrLoginServer) + L"/cloudscanlogin?mobiletip=" + L"登录" + L"&width=" +
           std::to_wstring(width) + L"&height=" + std::to_wstring(height);
}

std::wstring CodeLoginUrl(const ServiceSettings& settings) {
    return Server(settings.mainServer) + L"/";
}

std::wstring PageTitleFor(int pageId, const std::wstring& text, const std::string& serviceDomain) {
    const bool isAddress =
        !serviceDomain.empty() && text.find(AnsiToWide(serviceDomain)) != std::wstring::npos;
    if (!text.empty() && !isAddress) {
        return text;
    }
    switch (pageId) {
        case static_cast<int>(WM_OPEN_CLASS):
        case static_cast<int>(WM_SHOW_CONTENT):
            return L"课程";
        case static_cast<int>(WM_CLASS_END):
        case static_cast<int>(WM_OPEN_COURSE_LIST):
            return L"选择课程";
        case static_cast<int>(WM_OPEN_CLASSROOM):
            return L"课堂";
        default:
            return text;
    }
}
