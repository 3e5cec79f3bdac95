#include "shell/page_window/page_addresses.h"

#include "common/app_messages.h"
#include "common/service_settings.h"
#include "common/url_query.h"
#include "platform/sys/text_convert.h"

namespace {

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

// Values of the course context are query text as the service's addresses
// carried them: they go back as given.
std::wstring TeacherCourseUrl(const ServiceSettings& settings, const CourseContextRecord& course) {
    return Server(settings.courseServer) + L"/mycourse/teachercourse?moocId=" +
           QueryValueAsGiven(course.courseid) + L"&clazzid=" + QueryValueAsGiven(course.classid) +
           L"&edit=true";
}

std::wstring ClassroomUrl(const ServiceSettings& settings, bool firstServer,
                          const CourseContextRecord& course, int uid) {
    return Server(ActivityServer(settings, firstServer)) + L"/classroomActive/teachList?courseId=" +
           QueryValueAsGiven(course.courseid) + L"&classId=" + QueryValueAsGiven(course.classid) +
           L"&ktId=" + QueryValueAsGiven(course.ctid) + L"&uid=" + std::to_wstring(uid) +
           L"&version=" + QueryValueAsGiven(course.version);
}

std::wstring ScorePageUrl(const ServiceSettings& settings, const CourseContextRecord& course) {
    return Server(settings.mainServer) + L"/active/prepareAddScore?courseId=" +
           QueryValueAsGiven(course.courseid) + L"&classId=" + QueryValueAsGiven(course.classid);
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
