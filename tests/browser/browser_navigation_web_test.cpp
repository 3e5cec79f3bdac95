// Pages as a real Qt WebEngine reaches them: course pages behind redirects and
// a script's location change, followed while the page before still loads, and
// frames inside the service's pages, which have the extension where their own
// origin is the service's and report their loads.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <memory>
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

// A whole page, sent as it is.
Answer Page(const std::string& html) {
    Answer answer = Answer::Status(200, html);
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

// A page from the rest of its head on.
Answer Html(const std::string& body) {
    return Page("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + body + "</body></html>");
}

// Whether the page has an element of this id, once it has one.
bool WaitForElement(bd::web::Browser* browser, const QString& id) {
    auto found = std::make_shared<bool>(false);
    return WaitUntil([&] {
        browser->page()->runJavaScript(QStringLiteral("!!document.getElementById('%1')").arg(id),
                                       [found](const QVariant& v) { *found = v.toBool(); });
        return *found;
    });
}

void Click(bd::web::Browser* browser, const QString& id) {
    browser->ExecuteJavaScript(QStringLiteral("document.getElementById('%1').click()").arg(id));
}

// What still loads when the teacher follows a link of the page.
enum class Held {
    Nothing,
    Answer,   // the page's own answer stops short of its end
    Picture,  // a picture of the page never finishes
};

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

    // The stand-in's own page at a target, as it answers it.
    std::string ServicePage(const std::string& target) const {
        httplib::Client http(service.BaseUrl());
        const auto answer = http.Get(target.c_str());
        return answer && answer->status == 200 ? answer->body : std::string();
    }

    // `html` as the next answer of `path`, held before `end` as `held` says.
    void QueueHeld(const std::string& path, const std::string& html, const std::string& end,
                   Held held) {
        Answer answer = Page(html);
        if (held == Held::Answer) {
            answer.stallAfter = html.find(end);
        } else if (held == Held::Picture) {
            // A new address each time: the page's cache may keep one it saw before.
            answer.body.insert(html.find(end), "<img src=\"/held-picture?n=" +
                                                   std::to_string(++heldPictures_) + "\">");
            // A sound start, so that the page waits for the rest rather than giving it up.
            std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
            png.resize(4096);
            Answer picture = Answer::Status(200, png);
            picture.contentType = "image/png";
            picture.stallAfter = 16;
            service.Queue("/held-picture", picture);
        }
        service.Queue(path, answer);
    }

    // The start page of course 11 moves on to its activity list, whose load
    // shows the content.
    void ExpectTheCourseShown(bd::web::Browser* browser) {
        ASSERT_TRUE(WaitUntil([&] { return Count(WM_SHOW_CONTENT) == 1; }));
        const CourseContextRecord c = CourseContext.Copy();
        EXPECT_EQ(c.courseid, L"11");
        EXPECT_EQ(c.classid, L"22");
        EXPECT_EQ(c.ctid, L"33");
        EXPECT_EQ(c.version, L"5");
        EXPECT_EQ(browser->page()->url().path(), QStringLiteral("/classroomActive/teachList"));
    }

    std::vector<std::string> PageCalls() const {
        std::vector<std::string> calls;
        for (const auto& request : service.Requests("/page-call")) {
            calls.push_back(request.Param("fn"));
        }
        std::sort(calls.begin(), calls.end());
        return calls;
    }

private:
    int heldPictures_ = 0;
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
        ASSERT_NO_FATAL_FAILURE(ExpectTheCourseShown(browser));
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

TEST_F(NavigationWebTest, ACourseChosenWhileTheListStillLoadsIsPickedUpOnce) {
    const std::string listTarget = "/course/getTeachCourse?from=2";
    const std::string listPage = ServicePage(listTarget);
    const size_t link = listPage.find("/classroom/teaIndex?");
    ASSERT_NE(link, std::string::npos);
    const std::string ownLink = listPage.substr(link, listPage.find('"', link) - link);

    struct Case {
        const char* name;
        Held held;
        std::string courseLink;
        bool listElsewhere;  // the list on another site than the course
    };
    const Case cases[] = {
        {"the list loaded", Held::Nothing, ownLink, false},
        {"the list's answer still coming", Held::Answer, ownLink, false},
        {"a picture of the list still loading", Held::Picture, ownLink, false},
        {"still loading, the course's link sent on twice", Held::Picture, "/go?to=course-via",
         false},
        {"still loading, the list on another site", Held::Picture, Url(ownLink), true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CourseContext.Replace({});
        mainMessages.clear();
        std::string page = listPage;
        page.replace(link, ownLink.size(), row.courseLink);
        QueueHeld("/course/getTeachCourse", page, "</ul>", row.held);
        const std::string list = row.listElsewhere ? Foreign(listTarget) : Url(listTarget);
        bdtest::RecordingClientDelegate pageWindow;
        auto client = Client(1, &pageWindow, list);
        bd::web::Browser* browser = Open(client, list);

        ASSERT_TRUE(WaitForElement(browser, QStringLiteral("course")));
        if (row.held == Held::Nothing) {
            ASSERT_TRUE(WaitUntil([&] { return !browser->page()->isLoading(); }));
        } else {
            ASSERT_TRUE(browser->page()->isLoading());
        }
        Click(browser, QStringLiteral("course"));
        ASSERT_NO_FATAL_FAILURE(ExpectTheCourseShown(browser));
        ASSERT_TRUE(WaitUntil([&] { return !browser->page()->isLoading(); }));
        Settle(100);
        EXPECT_EQ(Count(WM_SHOW_CONTENT), 1);
        EXPECT_TRUE(pageWindow.notifies.empty());
        delete browser;
    }
}

TEST_F(NavigationWebTest, TheCourseBeginPageFollowedWhileThePageBeforeStillLoadsIsReportedOnce) {
    const std::string activities = "/classroomActive/teachList?courseId=11&classId=22&ctid=33";
    const std::string activityPage = ServicePage(activities);
    const std::string begin = Url("/course/begin?courseId=11&classId=22");
    for (Held held : {Held::Answer, Held::Picture}) {
        SCOPED_TRACE(held == Held::Answer ? "the answer still coming" : "a picture still loading");
        CourseContext.Replace({});
        QueueHeld("/classroomActive/teachList", activityPage, "</body>", held);
        bdtest::RecordingClientDelegate pageWindow;
        auto client = Client(0, &pageWindow, Url(activities));
        bd::web::Browser* browser = Open(client, Url(activities));

        ASSERT_TRUE(WaitForElement(browser, QStringLiteral("begin-class")));
        ASSERT_TRUE(browser->page()->isLoading());
        Click(browser, QStringLiteral("begin-class"));
        ASSERT_TRUE(WaitUntil([&] { return !pageWindow.notifies.empty(); }));
        EXPECT_EQ(WideToUtf8(CourseContext.Copy().courseBeginUrl), begin);
        ASSERT_TRUE(WaitTitle(browser, QStringLiteral("课程")));
        ASSERT_TRUE(WaitUntil([&] { return !browser->page()->isLoading(); }));
        Settle(100);
        EXPECT_EQ(pageWindow.notifies, std::vector<int>{static_cast<int>(WM_LOAD_COOKIES)});
        delete browser;
    }
}

TEST_F(NavigationWebTest, TheBrowsersOwnErrorPageStartsAtTheAddressThatFailed) {
    // Bare error statuses: the browser shows a page of its own.
    service.Queue("/classroom/teaIndex", Answer::Status(404));
    service.Queue("/course/begin", Answer::Status(500));
    const std::string start = Url("/classroom/teaIndex?courseId=11&classId=22&ctid=33");
    auto client = Client(1, &delegate, start);
    bd::web::Browser* browser = Open(client, start);
    ASSERT_TRUE(WaitUntil([] { return CourseContext.Copy().ctid == L"33"; }));
    EXPECT_EQ(CourseContext.Copy().courseid, L"11");

    const std::string begin = Url("/course/begin?courseId=77&classId=88");
    browser->LoadUrl(QUrl(QString::fromStdString(begin)));
    ASSERT_TRUE(WaitUntil([&] { return !delegate.notifies.empty(); }));
    EXPECT_EQ(delegate.notifies, std::vector<int>{static_cast<int>(WM_LOAD_COOKIES)});
    EXPECT_EQ(WideToUtf8(CourseContext.Copy().courseBeginUrl), begin);
}

}  // namespace
