// Pages as a real Qt WebEngine reaches them: course pages behind redirects and
// a script's location change, and frames inside the service's pages, which
// have the extension where their own origin is the service's and report their
// loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/sys/text_convert.h"
#include "tests/browser/browser_web_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

using bdtest::BrowserWebTest;
using bdtest::Settle;
using bdtest::WaitUntil;
using classroom::Answer;
using classroom::ReceivedRequest;

Answer Html(const std::string& body) {
    Answer answer = Answer::Status(
        200, "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + body + "</body></html>");
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

class NavigationWebTest : public BrowserWebTest {
protected:
    void SetUp() override {
        BrowserWebTest::SetUp();
        // Redirect chains: /go/<name> answers 302 to the path held under its name.
        service.Handle("/go", [this](const ReceivedRequest& request) {
            return Answer::Redirect(service.Get("go." + request.Param("to")));
        });
        service.Set("go.begin", "/course/begin?courseId=77&classId=88");
        service.Set("go.begin-via", "/go?to=begin");
        service.Set("go.course", "/classroom/teaIndex?courseId=11&classId=22&ctid=33&version=5");
        service.Set("go.course-via", "/go?to=course");
        service.Set("go.begin-script", "/pages/begin-script");
        service.Handle("/pages/begin-script", [](const ReceivedRequest&) {
            return Html(
                "<title>moving</title><script>location.replace("
                "'/course/begin?courseId=77&classId=88');</script></head><body>");
        });
    }

    // The service's own pages by another host name: a foreign origin.
    std::string Foreign(const std::string& path) const {
        return "http://localhost:" + std::to_string(service.port()) + path;
    }

    std::vector<std::string> PageCalls() const {
        std::vector<std::string> calls;
        for (const auto& request : service.Requests("/page-call")) {
            calls.push_back(request.Param("fn"));
        }
        std::sort(calls.begin(), calls.end());
        return calls;
    }
};

TEST_F(NavigationWebTest, TheCourseBeginPageIsKnownByTheAddressItCommittedTo) {
    const std::string begin = Url("/course/begin?courseId=77&classId=88");
    const std::pair<const char*, const char*> entries[] = {
        {"a 302", "/go?to=begin"},
        {"two redirects", "/go?to=begin-via"},
        {"two redirects, then a script", "/go?to=begin-script"},
    };
    for (const auto& [name, entry] : entries) {
        SCOPED_TRACE(name);
        CourseContext.Replace({});
        bdtest::RecordingClientDelegate dialog;
        auto client = Client(0, &dialog, Url(entry));
        bd::web::Browser* browser = Open(client, Url(entry));
        ASSERT_TRUE(WaitUntil([&] { return !dialog.notifies.empty(); }));
        EXPECT_EQ(dialog.notifies, std::vector<int>{static_cast<int>(WM_LOAD_COOKIES)});
        EXPECT_EQ(WideToUtf8(CourseContext.Copy().courseBeginUrl), begin);
        ASSERT_TRUE(WaitTitle(browser, QStringLiteral("课程")));
        EXPECT_EQ(dialog.notifies.size(), 1u);
        delete browser;
    }

    // A load that started with the course-begin address but was sent on is not it.
    CourseContext.Replace({});
    service.Queue("/course/begin", Answer::Redirect("/pages/titled"));
    auto client = Client(0, &delegate, begin);
    bd::web::Browser* browser = Open(client, begin);
    ASSERT_TRUE(WaitTitle(browser, QStringLiteral("课堂标题")));
    Settle(100);
    EXPECT_TRUE(delegate.notifies.empty());
    EXPECT_TRUE(CourseContext.Copy().courseBeginUrl.empty());
}

TEST_F(NavigationWebTest, ACourseStartPageBehindRedirectsFillsTheContextAndShowsContent) {
    for (const char* entry : {"/go?to=course", "/go?to=course-via"}) {
        SCOPED_TRACE(entry);
        CourseContext.Replace({});
        mainMessages.clear();
        auto client = Client(1, &delegate, Url(entry));
        bd::web::Browser* browser = Open(client, Url(entry));
        // The start page moves on to the activity list, which shows the content.
        ASSERT_TRUE(WaitUntil([&] { return Count(WM_SHOW_CONTENT) == 1; }));
        const CourseContextRecord c = CourseContext.Copy();
        EXPECT_EQ(c.courseid, L"11");
        EXPECT_EQ(c.classid, L"22");
        EXPECT_EQ(c.ctid, L"33");
        EXPECT_EQ(c.version, L"5");
        EXPECT_EQ(browser->page()->url().path(), QStringLiteral("/classroomActive/teachList"));
        delete browser;
    }
}

TEST_F(NavigationWebTest, FramesOfTheServiceCallTheWindowAndForeignFramesReachNothing) {
    // Each inner page calls the extension as soon as it runs and tells the
    // service what it saw of it. The foreign one holds a frame of the service.
    service.Handle("/frames/inner", [this](const ReceivedRequest& request) {
        const std::string who = request.Param("who");
        const std::string nested =
            who == "foreign" ? "<iframe src=\"" + Url("/frames/inner?who=nested") + "\"></iframe>"
                             : "";
        return Html(
            "<script>var seen = typeof cef + ':' + typeof cef.fullScreen(1) + ':' +"
            " typeof cef.showMainUI('" +
            who +
            "', '5') + ':' + typeof cef.closeScreen();"
            "fetch('/page-call?fn=" +
            who + ":' + seen);</script></head><body>" + nested);
    });
    service.Handle("/frames/outer", [this](const ReceivedRequest&) {
        return Html(
            "<title>outer</title><script>var heard = 0;"
            "addEventListener('message', function () { ++heard; });</script></head><body>"
            "<iframe src=\"/frames/inner?who=same\"></iframe>"
            "<iframe src=\"" +
            Foreign("/frames/inner?who=foreign") + "\"></iframe>");
    });
    bdtest::DebugCapture debug;
    const std::string outer = Url("/frames/outer");
    auto client = Client(0, &delegate, outer);
    bd::web::Browser* browser = Open(client, outer);

    // Every frame has the extension and gets undefined from it...
    const std::string seen = ":object:undefined:undefined:undefined";
    ASSERT_TRUE(WaitUntil([&] { return PageCalls().size() == 3; }));
    EXPECT_EQ(PageCalls(),
              (std::vector<std::string>{"foreign" + seen, "nested" + seen, "same" + seen}));
    // ...but only the frames of the service's own origin reach the window, as
    // the main frame's calls do.
    ASSERT_TRUE(WaitUntil([&] { return delegate.mainUis.size() == 2 && delegate.quits == 2; }));
    ASSERT_TRUE(WaitUntil([&] {
        return debug.text().find("refused closeScreen from " + Foreign("")) != std::string::npos;
    }));
    Settle(100);
    EXPECT_EQ(delegate.fullScreens, (std::vector<int>{1, 1}));
    auto uis = delegate.mainUis;
    std::sort(uis.begin(), uis.end());
    EXPECT_EQ(uis, (std::vector<std::pair<std::wstring, std::wstring>>{{L"nested", L"5"},
                                                                       {L"same", L"5"}}));
    EXPECT_NE(debug.text().find("refused showMainUI from " + Foreign("")), std::string::npos);
    EXPECT_NE(debug.text().find("refused fullScreen from " + Foreign("")), std::string::npos);

    QVariant heard;
    browser->page()->runJavaScript(QStringLiteral("heard"), [&](const QVariant& v) { heard = v; });
    ASSERT_TRUE(WaitUntil([&] { return heard.isValid(); }));
    EXPECT_EQ(heard.toInt(), 0) << "the calls are not the page's messages";
}

TEST_F(NavigationWebTest, FramesStartAndEndLoadsAsTheMainFrameDoes) {
    const std::string list = "/classroomActive/teachList?courseId=11&classId=22&ctId=33";
    service.Handle("/classroom/teaIndex", [this, list](const ReceivedRequest&) {
        return Html("<title>课堂</title></head><body><iframe src=\"" + Foreign(list) +
                    "\"></iframe>");
    });
    const std::string start = Url("/classroom/teaIndex?courseId=11&classId=22&ctid=33");
    auto client = Client(1, &delegate, start);
    bd::web::Browser* browser = Open(client, start);
    ASSERT_TRUE(WaitUntil([&] { return Count(WM_SHOW_CONTENT) == 1; }));
    EXPECT_EQ(CourseContext.Copy().ctid, L"33");
    ASSERT_TRUE(WaitUntil([&] { return !service.Requests("/classroomActive/teachList").empty(); }));
    Settle(100);
    EXPECT_EQ(Count(WM_SHOW_CONTENT), 1);

    // Each document a frame starts reads the main frame's address again, so a
    // class whose fields were emptied is taken up again from the start page.
    CourseContext.With([](CourseContextRecord& c) { c.courseid = c.classid = c.ctid = L""; });
    browser->ExecuteJavaScript(
        QStringLiteral("var f = document.createElement('iframe'); f.src = '/pages/titled';"
                       " document.body.appendChild(f);"));
    ASSERT_TRUE(WaitUntil([] { return CourseContext.Copy().ctid == L"33"; }));
    EXPECT_EQ(CourseContext.Copy().courseid, L"11");
}

}  // namespace
