// The addresses of the pages and the titles the page windows show.
#include <gtest/gtest.h>

#include "common/app_messages.h"
#include "common/service_settings.h"
#include "shell/page_window/page_addresses.h"

namespace {

ServiceSettings Settings() {
    ServiceSettings s;
    s.mainServer = "https://main.example";
    s.courseServer = "https://course.example";
    s.activityServer1 = "https://active1.example";
    s.activityServer2 = "https://active2.example";
    s.qrLoginServer = "https://qr.example";
    return s;
}

CourseContextRecord Course() {
    CourseContextRecord c;
    c.courseid = L"101";
    c.classid = L"202";
    c.ctid = L"303";
    c.version = L"4";
    return c;
}

TEST(PageAddresses, EachPageHasItsServerPathAndQuery) {
    const ServiceSettings s = Settings();
    EXPECT_EQ(CourseListUrl(s), L"https://main.example/course/getTeachCourse?from=2");
    EXPECT_EQ(TeacherCourseUrl(s, Course()),
              L"https://course.example/mycourse/teachercourse?moocId=101&clazzid=202&edit=true");
    EXPECT_EQ(ScorePageUrl(s, Course()),
              L"https://main.example/active/prepareAddScore?courseId=101&classId=202");
    EXPECT_EQ(QrScanLoginUrl(s, 897, 512),
              L"https://qr.example/cloudscanlogin?mobiletip=登录&width=897&height=512");
    EXPECT_EQ(CodeLoginUrl(s), L"https://main.example/");
}

TEST(PageAddresses, ClassroomGoesToTheChosenActivityServer) {
    const ServiceSettings s = Settings();
    const std::wstring query =
        L"/classroomActive/teachList?courseId=101&classId=202&ktId=303&uid=77&version=4";
    EXPECT_EQ(ClassroomUrl(s, true, Course(), 77), L"https://active1.example" + query);
    EXPECT_EQ(ClassroomUrl(s, false, Course(), 77), L"https://active2.example" + query);
}

TEST(PageAddresses, ValuesCannotAddKeysOrCutTheAddress) {
    CourseContextRecord c = Course();
    c.courseid = L"1&classId=9";
    c.classid = L"2#frag";
    EXPECT_EQ(
        ScorePageUrl(Settings(), c),
        L"https://main.example/active/prepareAddScore?courseId=1%26classId%3D9&classId=2%23frag");
    // Values that the service's own addresses carried pass unchanged.
    c.courseid = L"%E8%AF%BE-1_a.b~";
    c.classid = L"";
    EXPECT_EQ(ScorePageUrl(Settings(), c),
              L"https://main.example/active/prepareAddScore?courseId=%E8%AF%BE-1_a.b~&classId=");
}

struct TitleCase {
    int pageId;
    std::wstring text;
    std::wstring shown;
};

TEST(PageTitles, EmptyTitlesAndAddressesBecomeThePagesOwnTitle) {
    const std::string domain = ".service.example";
    const TitleCase cases[] = {
        {4330, L"", L"课程"},
        {4377, L"", L"课程"},
        {4338, L"", L"选择课程"},
        {4349, L"", L"选择课程"},
        {4372, L"", L"课堂"},
        {4372, L"https://www.service.example/classroomActive/teachList", L"课堂"},
        {4377, L"mooc.service.example", L"课程"},
        {4372, L"第一课", L"第一课"},
        {4392, L"", L""},
        {4392, L"www.service.example", L"www.service.example"},
        {4372, L"service.example", L"service.example"},  // no leading dot: a title
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(PageTitleFor(c.pageId, c.text, domain), c.shown) << c.pageId;
    }
    // Without a domain setting only empty titles are replaced.
    EXPECT_EQ(PageTitleFor(4372, L"x.service.example", ""), L"x.service.example");
    EXPECT_EQ(PageTitleFor(4372, L"", ""), L"课堂");
}

}  // namespace
