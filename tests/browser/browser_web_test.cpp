// The embedded browser against a real Qt WebEngine and the local classroom
// service: cookies, course addresses, pending actions, scripts from workers,
// the page extension and its sender check, downloads, keys and menus.
#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWindow>
#include <fstream>
#include <thread>

#include "browser/browser_app.h"
#include "browser/browser_client.h"
#include "browser/cookie_transfer.h"
#include "browser/course_url.h"
#include "browser/downloads.h"
#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/sys/text_convert.h"
#include "platform/web/cookie_mirror.h"
#include "tests/browser/browser_web_fixture.h"
#include "tests/browser/recording_delegates.h"
#include "tests/common/local_service_settings.h"
#include "tests/support/debug_capture.h"
#include "tests/support/event_wait.h"
#include "tests/support/temp_dir.h"
#include "tools/classroom-service/classroom_service.h"

namespace {

using bdtest::BrowserWebTest;
using bdtest::kTestAppToken;
using bdtest::Settle;
using bdtest::WaitUntil;

// Stands in for the save dialog. It accepts the offered path unchanged or, with answer set to
// false, returns an empty string, which the download test uses as the user's refusal.
struct FakeChooser : CFileChooser {
    std::string GetSaveFileName(const std::string& initialPath) override {
        // Recorded before the answer is chosen, so a refused request counts too; the download test
        // waits on this count to know that its refused download was asked about.
        asked.push_back(initialPath);
        return answer ? initialPath : std::string();
    }
    bool answer = true;
    std::vector<std::string> asked;
};

// Keeps the paths instead of starting a program or a file manager, so the test can tell a file
// that was opened from one that was merely shown in its folder.
struct FakeOpener : CFileOpener {
    bool Open(const std::string& path) override {
        opened.push_back(path);
        return handles;
    }
    void ShowInFolder(const std::string& path) override { shown.push_back(path); }
    bool handles = true;
    std::vector<std::string> opened;
    std::vector<std::string> shown;
};

// The cookie list has to be filled before the browser is opened, because the claim is about the
// very first request. A cookie that arrived in time for a reload would not satisfy it.
TEST_F(BrowserWebTest, LoginCookiesAndUserAgentGoWithTheFirstRequest) {
    CookieRecord sid;
    sid.name = "sid";
    sid.value = "abc";
    sid.path = "/";
    sid.hasExpires = 1;
    // A copy of sid, so both share the path and the expiry flag; name, value and httpOnly are what
    // differ, which lets the script check below turn on httpOnly.
    CookieRecord uid = sid;
    uid.name = "uid";
    uid.value = "7";
    uid.httpOnly = 1;
    CookieList.Replace({sid, uid});

    std::shared_ptr<CBrowserClient> client;
    bd::web::Browser* browser = OpenCookieEcho(client);
    ASSERT_NE(browser, nullptr);

    // OpenCookieEcho clears the recorded requests before it opens the page, so the front entry
    // belongs to this browser and not to an earlier load.
    const classroom::ReceivedRequest first = FirstEchoRequest();
    const std::string cookies = first.Header("Cookie");
    EXPECT_NE(cookies.find("sid=abc"), std::string::npos) << cookies;
    EXPECT_NE(cookies.find("uid=7"), std::string::npos) << cookies;
    const std::string agent = first.Header("User-Agent");
    EXPECT_EQ(agent, BrowserUserAgent(kTestAppToken));
    // Searching backwards from position 0 can match at index 0 and nowhere else, so this is a test
    // for the prefix; the rest of the string is covered by the comparison above.
    EXPECT_EQ(agent.rfind("tarnwickKestrelroom/TarnWickClass_1000161_2.0.5.19182_windows_pc", 0),
              0u);

    // The page's script cannot read the HttpOnly one.
    QString visible;
    // The answer comes back later through the callback. The added bar makes an empty cookie string
    // arrive as "|", so the wait below can tell "no cookies" from "no answer yet".
    browser->page()->runJavaScript(QStringLiteral("document.cookie"),
                                   [&](const QVariant& v) { visible = v.toString() + "|"; });
    ASSERT_TRUE(WaitUntil([&] { return !visible.isEmpty(); }));
    EXPECT_TRUE(visible.contains("sid=abc"));
    EXPECT_FALSE(visible.contains("uid=7"));

    // The owner heard of the browser once, with the browser itself.
    ASSERT_EQ(ownerMessages.size(), 1u);
    EXPECT_EQ(ownerMessages[0].first, WM_AFTER_BROSWER_CREATE);
    // The fixture stores the message id and its lParam as a pair, so second is the browser's
    // address passed as an integer.
    EXPECT_EQ(ownerMessages[0].second, reinterpret_cast<intptr_t>(browser));
    EXPECT_EQ(client->GetMainBrowser(), browser);
    EXPECT_EQ(client->mainBrowserId, browser->GetIdentifier());
}

TEST_F(BrowserWebTest, ACookieTheStoreRefusesHoldsNoWindowBack) {
    CookieRecord sid;
    sid.name = "sid";
    sid.value = "abc";
    sid.path = "/";
    CookieRecord foreign = sid;  // another host's: the store refuses it
    foreign.name = "foreign";
    foreign.domain = "other.example";
    // Names the service's host outright and has the path of the echo page itself, while sid leaves
    // its domain unset and covers the whole site. Both forms have to reach the request for
    // /echo-cookies.
    CookieRecord deep = sid;
    deep.name = "deep";
    deep.domain = "127.0.0.1";
    deep.path = "/echo-cookies";
    CookieList.Replace({foreign, sid, deep});

    // Each window's first load goes at once (the wait for the store is longer
    // than the test may take) and carries what the store took.
    for (int opened = 1; opened <= 2; ++opened) {
        SCOPED_TRACE(opened);
        std::shared_ptr<CBrowserClient> client;
        ASSERT_NE(OpenCookieEcho(client), nullptr);
        const std::string cookies = FirstEchoRequest().Header("Cookie");
        EXPECT_NE(cookies.find("sid=abc"), std::string::npos) << cookies;
        EXPECT_NE(cookies.find("deep=abc"), std::string::npos) << cookies;
        EXPECT_EQ(cookies.find("foreign"), std::string::npos) << cookies;
        EXPECT_EQ(cookies.find("settled"), std::string::npos) << cookies;
    }

    // A page's cookie of the same name on its way to the store does not end the
    // wait before the injected one is stored.
    auto& environment = *bd::web::WebEnvironment::Current();
    // The path here is /course/begin, so the cookie for /elsewhere does not apply to it. Cookies
    // are told apart by name, domain and path, which makes the two named sid separate entries in
    // the store.
    const QUrl origin(QString::fromStdString(Url("/course/begin?x")));
    QNetworkCookie pages("sid", "from-a-page");
    pages.setPath(QStringLiteral("/elsewhere"));
    environment.profile()->cookieStore()->setCookie(pages, origin);
    CookieRecord ours = sid;
    // The value must differ from "abc", which the windows above already had stored under the same
    // name and path; finding the old value would prove nothing about this injection.
    ours.value = "injected";
    environment.SetCookie(ToNetworkCookie(ours), origin);
    std::vector<QByteArray> seen;
    // The cookies are read inside the callback, at the moment the wait ends, because a later look
    // could find a cookie that was stored too late. The closing "settled" entry keeps the list
    // from being empty, so a missing cookie fails the search below and not the wait.
    environment.WhenCookiesSettled(&window, [&] {
        for (const QNetworkCookie& c : environment.cookies().CookiesFor(origin, true)) {
            seen.push_back(c.name() + "=" + c.value());
        }
        seen.push_back("settled");
    });
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "sid=injected"), seen.end());
}

TEST_F(BrowserWebTest, ChoosingACourseFillsTheContextAndShowsContentOnce) {
    // The 1 written here is what thirdScreenMode is expected to hold after the course is chosen.
    folder.dir().Write("Configure.ini", "[ConfigInfo]\nthirdScreenCkBox=1\n");
    const std::string list = Url("/course/getTeachCourse?from=2");
    auto client = Client(1, &delegate, list);
    bd::web::Browser* browser = Open(client, list);
    ASSERT_TRUE(WaitTitle(browser, QStringLiteral("选择课程")));
    ASSERT_TRUE(WaitUntil([&] { return delegate.titles.back() == L"选择课程"; }));
    // The ordinary way: the list has loaded when the course is chosen (the
    // whole way then is one load of its own; a course chosen earlier is in the
    // navigation tests).
    ASSERT_TRUE(WaitUntil([&] { return !browser->page()->isLoading(); }));

    // Attached after the list page has finished loading, so that page's own signal cannot be taken
    // for the load the click starts.
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadFinished);
    browser->ExecuteJavaScript(QStringLiteral("document.getElementById('course').click()"));
    ASSERT_TRUE(WaitUntil([&] { return Count(WM_SHOW_CONTENT) == 1; }));
    ASSERT_TRUE(WaitUntil([&] {
        // Both conditions are needed: the address can change before the page has loaded, and a
        // finished load alone does not say which page it was.
        return browser->page()->url().path() == "/classroomActive/teachList" && loads.size() >= 1;
    }));
    // The wait above ends at the first message. This pause gives a second one time to arrive
    // before the count is checked again.
    Settle(50);
    EXPECT_EQ(Count(WM_SHOW_CONTENT), 1);

    // SetUp emptied the context, so the values below come from this choice and not from an earlier
    // test.
    const CourseContextRecord c = CourseContext.Copy();
    EXPECT_EQ(c.courseid, L"11");
    EXPECT_EQ(c.classid, L"22");
    EXPECT_EQ(c.ctid, L"33");
    EXPECT_EQ(c.planid, L"4");
    EXPECT_EQ(c.version, L"5");
    EXPECT_EQ(c.tstype, 1);
    EXPECT_EQ(c.thirdScreenMode, 1);

    // A cloud-file popup never opens; its values are read and the mode moves to 3.
    const int browsersBefore =
        static_cast<int>(bd::web::WebEnvironment::Current()->browsers().size());
    browser->ExecuteJavaScript(QStringLiteral("openCloudFile()"));
    // No browser appears that could be waited for, so the object id in the context is the sign
    // that the popup's address was handled. The client started in mode 1, which makes the 3 below
    // a real change.
    ASSERT_TRUE(WaitUntil([] { return CourseContext.Copy().objectid == L"9"; }));
    EXPECT_EQ(CourseContext.Copy().fileupdate, L"1");
    EXPECT_EQ(client->interceptMode(), 3);
    EXPECT_EQ(static_cast<int>(bd::web::WebEnvironment::Current()->browsers().size()),
              browsersBefore);

    // Later loads of the activity list no longer show content.
    loads.clear();
    browser->Reload();
    ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1; }));
    EXPECT_EQ(Count(WM_SHOW_CONTENT), 1);
}

TEST_F(BrowserWebTest, TheCourseBeginPageIsReportedOnceAndItsCookiesReadBack) {
    const std::string begin = Url("/course/begin?courseId=77&classId=88");
    auto client = Client(0, &delegate, begin);
    bd::web::Browser* browser = Open(client, begin);
    ASSERT_TRUE(WaitUntil([&] { return !delegate.notifies.empty(); }));
    // Comparing the whole list checks the message and its number together: a second notice would
    // make the list longer and fail.
    EXPECT_EQ(delegate.notifies, std::vector<int>{static_cast<int>(WM_LOAD_COOKIES)});
    EXPECT_EQ(WideToUtf8(CourseContext.Copy().courseBeginUrl), begin);
    EXPECT_TRUE(client->courseBeginSeen);

    // As the main dialog does on that notice: the cookies may still be on their way.
    bdtest::RecordingCookieDelegate dialog;
    auto visitor = std::make_shared<CCookieVisitor>(0);
    visitor->delegate = &dialog;
    ASSERT_TRUE(VisitUrlCookies(CourseBeginAddress(service.BaseUrl()), true, visitor));
    ASSERT_TRUE(WaitUntil([&] { return !dialog.dialog.empty(); }));
    // The visitor delivers one map with the cookies in it and not one call for each cookie, so
    // courseId and classId are both looked up in the first entry.
    ASSERT_EQ(dialog.dialog.size(), 1u);
    EXPECT_EQ(dialog.dialog[0].at("courseId"), "77");
    EXPECT_EQ(dialog.dialog[0].at("classId"), "88") << "HttpOnly cookies are visited too";

    // Loaded again: neither stored nor reported again.
    CourseContext.With([](CourseContextRecord& c) { c.courseBeginUrl.clear(); });
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadFinished);
    browser->Reload();
    ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1; }));
    EXPECT_EQ(delegate.notifies.size(), 1u);
    EXPECT_TRUE(CourseContext.Copy().courseBeginUrl.empty());

    // An address without cookies calls nobody.
    bdtest::RecordingCookieDelegate none;
    auto empty = std::make_shared<CCookieVisitor>(1);
    empty->delegate = &none;
    // The call is expected to return true even though there is nothing to visit, so the return
    // value does not say whether the delegate will be called.
    ASSERT_TRUE(VisitUrlCookies("http://localhost:1/x", true, empty, 100));
    Settle(200);
    EXPECT_TRUE(none.dialog.empty());
    EXPECT_TRUE(none.global.empty());
}

TEST_F(BrowserWebTest, PendingActionsComeBackAfterTheCoursePageLoads) {
    const std::string begin = Url("/course/begin?courseId=1&classId=2");
    // The context gets the address by hand, because a client whose courseBeginSeen is already true
    // neither stores nor reports the begin page.
    CourseContext.With([&](CourseContextRecord& c) { c.courseBeginUrl = Utf8ToWide(begin); });
    auto client = Client(0, &delegate, begin);
    client->courseBeginSeen = true;  // as the course page window sets it
    client->SetPendingAction(8);
    bd::web::Browser* browser = Open(client, begin);
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1; }));
    // Checked straight after loadFinished without a further wait, so the message has to be posted
    // by the time the load is reported as finished.
    EXPECT_EQ(Count(WM_ACTION_VOTE), 1);
    EXPECT_EQ(client->pendingAction(), 0);

    // Each row is an action code and the message it must produce; 0 means none. Code 6, for
    // example, posts nothing after the reload, yet its pending action is still reset to 0.
    const std::pair<int, unsigned> table[] = {
        {1, WM_ACTION_PPT}, {2, WM_ACTION_MORE}, {5, WM_ACTION_SIGN}, {6, 0}, {7, 0}, {9, 0}};
    for (auto [code, message] : table) {
        // Both records are emptied in each round, so the exact comparison below sees this code's
        // message and the wait sees this reload.
        mainMessages.clear();
        loads.clear();
        client->SetPendingAction(code);
        browser->Reload();
        ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1; })) << code;
        EXPECT_EQ(client->pendingAction(), 0) << code;
        if (message != 0) {
            EXPECT_EQ(mainMessages, std::vector<unsigned>{message}) << code;
        } else {
            EXPECT_TRUE(mainMessages.empty()) << code;
        }
    }

    // Another page keeps the action for later.
    mainMessages.clear();
    loads.clear();
    // On a page that is not the course page the 8 has to survive the load, unlike in the rounds
    // above, where the reload used the action up.
    client->SetPendingAction(8);
    browser->LoadUrl(QUrl(QString::fromStdString(Url("/pages/titled"))));
    ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1; }));
    EXPECT_EQ(client->pendingAction(), 8);
    EXPECT_TRUE(mainMessages.empty());
    EXPECT_TRUE(delegate.notifies.empty()) << "the course page window never reports the begin page";
}

TEST_F(BrowserWebTest, AScriptFromAWorkerRunsThePageFunction) {
    const std::string begin = Url("/course/begin?courseId=1&classId=2");
    auto client = Client(0, &delegate, begin);
    bd::web::Browser* browser = Open(client, begin);
    ASSERT_TRUE(WaitTitle(browser, QStringLiteral("课程")));

    // The worker is joined before this thread handles events again, so ExecuteScript has to hand
    // the script over and return. If it waited for the browser's thread, the join would never end.
    std::thread worker([&] { client->ExecuteScript(L"prepareAddVote()"); });
    worker.join();
    // The page function makes a request to the service, and that request is the proof that the
    // script ran in the page. The same count shows at the end that the late script did not.
    ASSERT_TRUE(WaitUntil([&] { return !service.Requests("/page-call").empty(); }));
    EXPECT_EQ(service.Requests("/page-call")[0].Param("fn"), "prepareAddVote");
    EXPECT_TRUE(WaitTitle(browser, QStringLiteral("投票"))) << "the page shows its vote";

    // Once the main browser is gone nothing runs and nothing breaks.
    delete browser;
    EXPECT_EQ(client->GetMainBrowser(), nullptr);
    std::thread late([&] { client->ExecuteScript(L"openMore()"); });
    late.join();
    Settle(100);
    EXPECT_EQ(service.Requests("/page-call").size(), 1u);
}

TEST_F(BrowserWebTest, ServicePagesReachTheWindowThroughTheExtension) {
    const std::string url = Url("/pages/plain");
    auto client = Client(0, &delegate, url);
    bd::web::Browser* browser = Open(client, url);
    ASSERT_TRUE(WaitTitle(browser, "plain"));

    QVariant answer;
    // The value of the closing array is the script's result. Each call must give undefined to the
    // page, while its effect reaches the delegate separately, so the wait below covers both sides.
    // Setting foo shows that the object also takes properties of the page's own.
    browser->page()->runJavaScript(
        QStringLiteral("cef.foo = 5; [typeof cef.fullScreen(1), typeof cef.showMainUI(123, 456),"
                       " typeof cef.closeScreen('x'), cef.foo, typeof cef.fullScreen(1, 2)]"),
        [&](const QVariant& v) { answer = v; });
    ASSERT_TRUE(WaitUntil([&] {
        return answer.isValid() && delegate.quits == 1 && delegate.fullScreens.size() == 2;
    }));
    EXPECT_EQ(answer.toList(),
              (QVariantList{"undefined", "undefined", "undefined", 5, "undefined"}));
    EXPECT_EQ(delegate.fullScreens, (std::vector<int>{1, 1})) << "only the first argument counts";
    // The page passed the numbers 123 and 456; the delegate receives them as text.
    ASSERT_EQ(delegate.mainUis.size(), 1u);
    EXPECT_EQ(delegate.mainUis[0], std::make_pair(std::wstring(L"123"), std::wstring(L"456")));
}

TEST_F(BrowserWebTest, ACallBeforeTheChannelIsUpStillArrives) {
    const std::string url = Url("/pages/cef-head");
    auto client = Client(0, &delegate, url);
    bd::web::Browser* browser = Open(client, url);
    // The test runs no script here: the page makes the call itself while it loads. The exact list
    // below also rules out a call that is delivered twice.
    ASSERT_TRUE(WaitUntil([&] { return !delegate.fullScreens.empty(); }));
    EXPECT_EQ(delegate.fullScreens, std::vector<int>{1});
    EXPECT_TRUE(WaitTitle(browser, QStringLiteral("returned:undefined:true")));
}

TEST_F(BrowserWebTest, OtherOriginsAreRefusedAndEachPageReachesItsOwnWindow) {
    // Has to exist before the foreign page makes its calls, since the refusals are looked for in
    // the captured text.
    bdtest::DebugCapture debug;
    // The same page by another host name is not the service.
    std::string foreign = Url("/pages/plain");
    foreign.replace(foreign.find("127.0.0.1"), 9, "localhost");
    bdtest::RecordingClientDelegate other;
    auto foreignClient = Client(0, &other, foreign);
    bd::web::Browser* outsider = Open(foreignClient, foreign);
    ASSERT_TRUE(WaitTitle(outsider, "plain"));

    const std::string url = Url("/pages/plain");
    auto client = Client(0, &delegate, url);
    bd::web::Browser* own = Open(client, url);
    ASSERT_TRUE(WaitTitle(own, "plain"));

    // showMainUI comes last in the script, so its refusal in the log marks the end of the three
    // calls. Checking for an empty delegate earlier could pass just because nothing had arrived
    // yet.
    outsider->ExecuteJavaScript(
        QStringLiteral("cef.closeScreen(); cef.fullScreen(1); cef.showMainUI('1', '2');"));
    ASSERT_TRUE(
        WaitUntil([&] { return debug.text().find("refused showMainUI") != std::string::npos; }));
    EXPECT_TRUE(other.Empty());
    EXPECT_NE(debug.text().find("refused closeScreen from http://localhost:"), std::string::npos);

    own->ExecuteJavaScript(QStringLiteral("cef.fullScreen(0);"));
    ASSERT_TRUE(WaitUntil([&] { return !delegate.fullScreens.empty(); }));
    EXPECT_EQ(delegate.fullScreens, std::vector<int>{0});
    EXPECT_TRUE(other.Empty()) << "a call goes to the calling page's window only";
}

TEST_F(BrowserWebTest, DownloadsLandInTheDownloadFolderAndProgramsAreNotStarted) {
    auto chooser = std::make_shared<FakeChooser>();
    auto opener = std::make_shared<FakeOpener>();
    SetDownloadFileChooser(chooser);
    SetDownloadFileOpener(opener);
    const std::string folderPath = folder.str() + "DownloadFile/";
    // Puts a file in the way, so that the accepted path means an overwrite; the content read back
    // later tells the new file from this one.
    folder.dir().Write("DownloadFile/lesson.pdf", "old content");

    const std::string start = Url("/pages/titled");
    auto client = Client(0, &delegate, start);
    bd::web::Browser* browser = Open(client, start);
    ASSERT_TRUE(WaitTitle(browser, QStringLiteral("课堂标题")));

    browser->LoadUrl(QUrl(QString::fromStdString(Url("/download/lesson.pdf"))));
    // Opening is the step after the download, so once it is seen the file must be complete and can
    // be read without another wait.
    ASSERT_TRUE(WaitUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(chooser->asked, std::vector<std::string>{folderPath + "lesson.pdf"});
    EXPECT_EQ(opener->opened, std::vector<std::string>{folderPath + "lesson.pdf"});
    EXPECT_EQ(folder.dir().Read("DownloadFile/lesson.pdf"), "%PDF-1.4\n% stand-in lesson\n")
        << "the confirmed overwrite replaced the old file";

    browser->LoadUrl(QUrl(QString::fromStdString(Url("/download/setup.sh"))));
    // The script takes the other way out: it is shown in its folder, and the list of opened files
    // stays at the one PDF.
    ASSERT_TRUE(WaitUntil([&] { return !opener->shown.empty(); }));
    EXPECT_EQ(opener->shown, std::vector<std::string>{folderPath + "setup.sh"});
    EXPECT_EQ(opener->opened.size(), 1u) << "a downloaded script is never opened";
    EXPECT_EQ(folder.dir().Read("DownloadFile/setup.sh"), "#!/bin/sh\necho installed\n");

    // Refused in the dialog: dropped, nothing opened.
    chooser->answer = false;
    // The PDF from the first download has to go, or its presence would look like a file written
    // despite the refusal.
    std::filesystem::remove(folderPath + "lesson.pdf");
    browser->LoadUrl(QUrl(QString::fromStdString(Url("/download/lesson.pdf"))));
    // The third question is this one, after lesson.pdf and setup.sh; the script was asked about as
    // well.
    ASSERT_TRUE(WaitUntil([&] { return chooser->asked.size() == 3; }));
    Settle(200);
    EXPECT_FALSE(std::filesystem::exists(folderPath + "lesson.pdf"));
    EXPECT_EQ(opener->opened.size(), 1u);
}

TEST_F(BrowserWebTest, EscapeReachesPageAndWindowAndNoMenuOpens) {
    const std::string url = Url("/pages/keys");
    auto client = Client(0, &delegate, url);
    bd::web::Browser* browser = Open(client, url);
    ASSERT_TRUE(WaitTitle(browser, "keys"));
    // Key and mouse events have to go to the engine's inner widget, which the view names as its
    // focus proxy and which may not exist yet when the title is set.
    ASSERT_TRUE(WaitUntil([&] { return browser->focusProxy() != nullptr; }));
    QWidget* target = browser->focusProxy();

    // A fresh page may miss the first input events; each Escape reaches the window.
    int presses = 0;
    while (presses < 50 && browser->page()->title() != QStringLiteral("keydown:Escape")) {
        QTest::keyClick(target, Qt::Key_Escape);
        ++presses;
        WaitUntil([&] { return browser->page()->title() == QStringLiteral("keydown:Escape"); },
                  100);
    }
    ASSERT_EQ(browser->page()->title(), QStringLiteral("keydown:Escape"));
    // One fullScreen(0) is expected for each press, including those the page missed: three presses
    // must give {0, 0, 0}.
    EXPECT_EQ(delegate.fullScreens, std::vector<int>(presses, 0));

    // The title shows that the page received the context menu event, so a missing menu below
    // cannot be explained by clicks that never arrived.
    for (int i = 0; i < 50 && browser->page()->title() != QStringLiteral("contextmenu"); ++i) {
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(100, 100));
        WaitUntil([&] { return browser->page()->title() == QStringLiteral("contextmenu"); }, 100);
    }
    ASSERT_EQ(browser->page()->title(), QStringLiteral("contextmenu"));
    Settle(200);
    // A Qt context menu is a top-level widget of its own and not a part of the browser, so the
    // search goes through the whole application.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QMenu*>(widget) && widget->isVisible());
    }
}

TEST_F(BrowserWebTest, TheWindowManagersCloseRequestAsksTheWindowFirst) {
    const std::string url = Url("/pages/keys");
    auto client = Client(0, &delegate, url);
    bd::web::Browser* browser = Open(client, url);
    ASSERT_TRUE(WaitTitle(browser, "keys"));
    browser->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return browser->focusProxy() != nullptr; }));
    browser->focusProxy()->setFocus();

    // What the window manager's request becomes: a spontaneous close event.
    QCloseEvent request;
    // The flag is protected in QEvent; this test helper of Qt sets it. It is what separates the
    // outside request here from the program's own close() below.
    QSpontaneKeyEvent::setSpontaneous(&request);
    qApp->notify(&window, &request);  // sendEvent would clear the flag
    EXPECT_FALSE(request.isAccepted());
    EXPECT_EQ(delegate.closeKeys, 1);
    EXPECT_TRUE(window.isVisible()) << "the window decides";

    window.close();  // the program's own close goes through
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(delegate.closeKeys, 1);
}

TEST_F(BrowserWebTest, TitlesZoomAndPopups) {
    const std::string untitled = Url("/pages/untitled");
    auto client = Client(0, &delegate, untitled, 2.5);
    bd::web::Browser* browser = Open(client, untitled);
    QSignalSpy loads(browser->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(WaitUntil([&] { return loads.size() >= 1 && !delegate.titles.empty(); }));
    EXPECT_EQ(delegate.titles.back(), L"") << "what the browser reports for an untitled page";
    // The client was given 2.5 and the page ends at 1.44, whereas 0.9 ends at 1.0 below, so the
    // zoom handed in is not the page's factor itself.
    EXPECT_NEAR(browser->page()->zoomFactor(), 1.44, 1e-6);

    browser->LoadUrl(QUrl(QString::fromStdString(Url("/classroomActive/teachList?x=1"))));
    ASSERT_TRUE(WaitUntil([&] { return delegate.titles.back() == L"课堂"; }));
    EXPECT_NEAR(browser->page()->zoomFactor(), 1.44, 1e-6) << "applied again after navigation";

    // A popup that opens is served by the same client but is not the main browser.
    auto& environment = *bd::web::WebEnvironment::Current();
    // Counts are compared with this starting value, so the checks do not depend on how many
    // browsers the environment already holds.
    const auto before = environment.browsers().size();
    browser->ExecuteJavaScript(
        QStringLiteral("openPopup('%1')").arg(QString::fromStdString(Url("/pages/titled"))));
    ASSERT_TRUE(WaitUntil([&] { return environment.browsers().size() == before + 1; }));
    bd::web::Browser* popup = environment.browsers().back();
    EXPECT_TRUE(popup->IsPopup());
    EXPECT_TRUE(WaitTitle(popup, QStringLiteral("课堂标题")));
    EXPECT_EQ(client->GetMainBrowser(), browser);
    // Still the single notice for the first browser: the popup's creation is not announced to the
    // owner.
    EXPECT_EQ(ownerMessages.size(), 1u);
    popup->CloseBrowser();
    // The popup leaves the list some time after the close call, so the main browser is checked
    // again once it is gone, to show that closing a popup does not clear it.
    ASSERT_TRUE(WaitUntil([&] { return environment.browsers().size() == before; }));
    EXPECT_EQ(client->GetMainBrowser(), browser);

    auto small = Client(0, &delegate, untitled, 0.9);
    bd::web::Browser* unzoomed = Open(small, untitled);
    QSignalSpy smallLoads(unzoomed->page(), &QWebEnginePage::loadFinished);
    ASSERT_TRUE(WaitUntil([&] { return smallLoads.size() >= 1; }));
    EXPECT_DOUBLE_EQ(unzoomed->page()->zoomFactor(), 1.0);
}

}  // namespace
