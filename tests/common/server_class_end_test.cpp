// The class end on the chosen activity server, and downloads into a file.
#include <filesystem>

#include "common/process_objects.h"
#include "platform/sys/text_convert.h"
#include "tests/common/web_service_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using classroom::Answer;
using classroom::ClassroomService;

class ClassEndTest : public bdtest::WebServiceTest {
protected:
    std::wstring ErrorText() { return Utf8ToWide(client().GetErrorInfo()); }
};

TEST_F(ClassEndTest, GoesToTheChosenActivityServerWithTheQueryInOrder) {
    ClassroomService second;
    ASSERT_TRUE(second.Start());
    settings.activityServer2 = second.BaseUrl();
    Apply();
    for (int first : {1, 0}) {
        SCOPED_TRACE(first);
        FirstActivityServer = first;
        EXPECT_EQ(client().QuestFinishedClass(L"33", L"11", L"22", 1), 0);
        ClassroomService& chosen = first ? service : second;
        ClassroomService& other = first ? second : service;
        auto sent = chosen.Requests("/classroom/endClassTheme");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target,
                  "/classroom/endClassTheme?courseId=11&classId=22&ctId=33&screenType=1"
                  "&version=3.8.1&close=1");
        EXPECT_EQ(sent[0].Header("Cookie"), "") << "the class end carries no login";
        EXPECT_EQ(sent[0].Header("User-Agent"), "");
        EXPECT_EQ(chosen.Get("classEnd.count"), "1");
        EXPECT_TRUE(other.Requests("/classroom/endClassTheme").empty());
        chosen.ClearRequests();
        chosen.Set("classEnd.count", "0");
    }
}

TEST_F(ClassEndTest, IdsGoAsGivenButCannotChangeTheQuery) {
    struct Case {
        std::wstring ctid, course, klass;
        std::string query;
    };
    const Case cases[] = {
        {L"c%2B3", L"%E8%AF%BE", L"k%3D2", "courseId=%E8%AF%BE&classId=k%3D2&ctId=c%2B3"},
        {L"课", L"11", L"二2",
         "courseId=11&classId=\xE4\xBA\x8C"
         "2&ctId=\xE8\xAF\xBE"},
        {L"3&close=0", L"1 2", L"#x?y+", "courseId=1%202&classId=%23x%3Fy%2B&ctId=3%26close%3D0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        service.ClearRequests();
        EXPECT_EQ(client().QuestFinishedClass(c.ctid, c.course, c.klass, -1), 0);
        auto sent = service.Requests("/classroom/endClassTheme");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target,
                  "/classroom/endClassTheme?" + c.query + "&screenType=-1&version=3.8.1&close=1");
    }
}

TEST_F(ClassEndTest, AnswersAndTheirResults) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        int result;
        std::wstring text;
    };
    const Case cases[] = {
        {"redirect to 200", {Answer::Redirect("/classroom/endClassTheme")}, 0, L""},
        {"empty 200", {Answer::Status(200)}, 0, L"数据为空"},
        {"404", {Answer::Status(404, "gone")}, -1, L"网络错误"},
        {"redirect to a file", {Answer::Redirect("file:///etc/hostname")}, -1, L"网络错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& answer : c.answers) {
            service.Queue("/classroom/endClassTheme", answer);
        }
        EXPECT_EQ(client().QuestFinishedClass(L"3", L"1", L"2", 0), c.result);
        EXPECT_EQ(ErrorText(), c.text);
    }
    settings.activityServer1.clear();
    Apply();
    EXPECT_EQ(client().QuestFinishedClass(L"3", L"1", L"2", 0), -1);
    EXPECT_EQ(ErrorText(), MissingSettingText("Servers", "Activity1"));
}

class DownloadTest : public bdtest::WebServiceTest {
protected:
    std::string Target(const std::string& name = "head.png") const { return dir.str() + name; }
    std::string Read(const std::string& name = "head.png") const { return dir.Read(name); }
    bdtest::TempDir dir;
};

TEST_F(DownloadTest, StoresTheWholeAnswer) {
    std::string png = std::string("\x89PNG\r\n\x1a\n\0\0rest", 14);
    service.Set("photo.png", png);
    dir.Write("head.png", "an older, longer picture");
    EXPECT_EQ(client().DownloadFile(service.BaseUrl() + "/photo/head.png", Target()), 0);
    EXPECT_EQ(Read(), png);
    auto sent = service.Requests("/photo/head.png");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Header("User-Agent"), settings.shortUserAgent);
}

TEST_F(DownloadTest, FailuresLeaveAnEmptyFile) {
    struct Case {
        const char* name;
        std::string url;
        std::optional<Answer> answer;
        int result;
    };
    Answer cut = Answer::Json(std::string(5000, 'x'));
    cut.cutAfter = 1000;
    const Case cases[] = {
        {"404", "/photo/head.png", Answer::Status(404, "missing"), 9},
        {"cut mid-body", "/photo/head.png", cut, 9},
        {"redirect to a file", "/photo/head.png", Answer::Redirect("file:///etc/hostname"), 9},
        {"a file URL", "file:///etc/hostname", std::nullopt, 9},
        {"ftp", "ftp://127.0.0.1/x", std::nullopt, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("head.png", "old");
        if (c.answer) {
            service.Queue("/photo/head.png", *c.answer);
        }
        std::string url = c.url.front() == '/' ? service.BaseUrl() + c.url : c.url;
        EXPECT_EQ(client().DownloadFile(url, Target()), c.result);
        EXPECT_TRUE(std::filesystem::exists(Target()));
        EXPECT_EQ(Read(), "");
        EXPECT_EQ(client().GetErrorInfo(), "网络错误");
    }
}

TEST_F(DownloadTest, NoRequestWithoutATargetOrAUrl) {
    EXPECT_EQ(client().DownloadFile(service.BaseUrl() + "/photo/head.png",
                                    dir.str() + "missing/head.png"),
              15);
    EXPECT_EQ(client().DownloadFile("", Target()), -1);
    EXPECT_FALSE(std::filesystem::exists(Target()));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(DownloadTest, AFailedWriteIsAFailure) {
    EXPECT_EQ(client().DownloadFile(service.BaseUrl() + "/photo/head.png", "/dev/full"), 16);
}

}  // namespace
