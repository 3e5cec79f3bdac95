// Course addresses: classification by interception mode, the query copy into
// the course context, and the course-begin test.
#include "browser/course_url.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseUrlQuery, CopiesTheCourseFieldsOfAStartPage) {
    struct Case {
        const char* query;
        std::wstring courseid, classid, ctid, planid, version;
        int tstype;
    };
    const Case cases[] = {
        {"courseId=11&ClassId=22&ctid=33&planId=4&version=5&tstype=1", L"11", L"22", L"33", L"4",
         L"5", 1},
        // A blank before a name is skipped; one before '=' makes another name.
        {" courseid=7&classid =8&ctid=9", L"7", L"", L"9", L"", L"", 0},
        // Raw values, the later of two wins, empty pieces and bare names are skipped.
        {"courseid=a%20b&&classid=1&classid=2&flag&ctid=x", L"a%20b", L"2", L"x", L"", L"", 0},
        {"courseid=1&classid=2&ctid=3&tstype=abc", L"1", L"2", L"3", L"", L"", 0},
        {"courseid=1&classid=2&ctid=3&tstype= -12x", L"1", L"2", L"3", L"", L"", -12},
        {"mobileActiveId=5&objectid=9", L"", L"", L"", L"", L"", 0},
    };
    for (const Case& c : cases) {
        CourseContextRecord context;
        context.objectid = L"old";
        ParseUrlQuery(context, std::string("http://h/classroom/teaIndex?") + c.query,
                      kCourseStartMarker, 1);
        SCOPED_TRACE(c.query);
        EXPECT_EQ(context.courseid, c.courseid);
        EXPECT_EQ(context.classid, c.classid);
        EXPECT_EQ(context.ctid, c.ctid);
        EXPECT_EQ(context.planid, c.planid);
        EXPECT_EQ(context.version, c.version);
        EXPECT_EQ(context.tstype, c.tstype);
        EXPECT_EQ(context.objectid, L"") << "mode 1 never keeps cloud-file values";
    }
}

TEST(ParseUrlQuery, AChosenCourseStaysButCloudValuesAreEmptied) {
    CourseContextRecord context;
    context.courseid = L"1";
    context.classid = L"2";
    context.ctid = L"3";
    context.objectid = L"9";
    context.fileupdate = L"1";
    ParseUrlQuery(context, "http://h/classroom/teaIndex?courseid=5&classid=6&ctid=7",
                  kCourseStartMarker, 1);
    EXPECT_EQ(context.courseid, L"1");
    EXPECT_EQ(context.objectid, L"");
    EXPECT_EQ(context.fileupdate, L"");

    // Without the key in the address nothing is read, but the two are emptied too.
    context.objectid = L"9";
    ParseUrlQuery(context, "http://h/other?objectid=4", kCloudFileMarker, 3);
    EXPECT_EQ(context.objectid, L"");
}

TEST(ParseUrlQuery, CloudFileModesReadOnlyTheirTwoValues) {
    CourseContextRecord context;
    ParseUrlQuery(context, "http://h/cloud/padCloudDetial?objectid=9&fileupdate=1&courseid=5",
                  kCloudFileMarker, 2);
    EXPECT_EQ(context.objectid, L"9");
    EXPECT_EQ(context.fileupdate, L"1");
    EXPECT_EQ(context.courseid, L"");
}

TEST(ClassifyInterceptUrl, FollowsTheClientsMode) {
    struct Case {
        int mode;
        const char* address;
        bool parsed;
        int newMode;
        const char* key;
    };
    const Case cases[] = {
        {1, "http://h/classroom/teaIndex?a=1", true, 1, kCourseStartMarker},
        {1, "http://h/cloud/padCloudDetial?a=1", true, 3, kCloudFileMarker},
        {1, "http://h/classroomActive/teachList?a=1", false, 1, ""},
        {2, "http://h/anything", true, 2, kCloudFileMarker},
        {3, "http://h/cloud/padCloudDetial?a=1", true, 3, kCloudFileMarker},
        {0, "http://h/classroom/teaIndex?a=1", false, 0, ""},
        {1, "", false, 1, ""},
    };
    for (const Case& c : cases) {
        auto job = ClassifyInterceptUrl(c.mode, c.address);
        SCOPED_TRACE(c.address);
        ASSERT_EQ(job.has_value(), c.parsed);
        if (job) {
            EXPECT_EQ(job->mode, c.newMode);
            EXPECT_EQ(job->key, c.key);
            EXPECT_EQ(job->address, c.address);
        }
    }
}

TEST(IsCourseBeginUrl, ComparesSchemeHostPortAndPath) {
    struct Case {
        const char* address;
        const char* server;
        bool expected;
    };
    const Case cases[] = {
        {"http://main.example/course/begin?courseId=1", "http://main.example", true},
        {"https://main.example/course/begin?x", "https://main.example", true},
        {"http://MAIN.example:80/course/begin?", "http://main.example", true},
        {"http://127.0.0.1:8080/course/begin?a=1", "http://127.0.0.1:8080", true},
        {"http://127.0.0.1:8081/course/begin?a=1", "http://127.0.0.1:8080", false},
        {"https://main.example/course/begin?x", "http://main.example", false},
        {"http://main.example/course/begin", "http://main.example", false},
        {"http://main.example/course/beginner?x", "http://main.example", false},
        // Only in the query: not the course-begin page.
        {"http://evil.example/p?u=http://main.example/course/begin?x", "http://main.example",
         false},
        {"http://main.example/app/course/begin?x", "http://main.example/app", true},
        {"http://main.example/course/begin?x", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCourseBeginUrl(c.address, c.server), c.expected) << c.address;
    }
}

}  // namespace
