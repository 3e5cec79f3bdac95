// The demo's lesson walked end to end in the whole program, with its real
// windows and browser against the local classroom service: the connect code
// typed into the login window (or the account, then a course of the list and
// its class), "进入班级" clicked on the course page, two activities started
// from the toolbar and the class ended through the toolbar's close. Every key
// and click goes to the windows as input does, at the place of the control on
// screen; what counts is what the service got and what the course page shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <string>
#include <vector>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "platform/app/messages.h"
#include "platform/skinui/control.h"
#include "platform/skinui/window_impl_base.h"
#include "platform/web/browser.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/dialog/main_dlg.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/page_window/float_frame_wnd.h"
#include "tests/shell/app/program_web_fixture.h"
#include "tests/support/event_wait.h"
#include "tools/classroom-service/lesson_pages.h"

namespace bdtest {
namespace {

constexpr int kWait = 60000;  // generous: other suites may load the machine

// The shown top-level window the predicate picks (any without one), or null.
template <class T>
T* ShownWindow(const std::function<bool(T&)>& pick) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = dynamic_cast<T*>(widget);
        if (window != nullptr && window->isVisible() && (!pick || pick(*window))) {
            return window;
        }
    }
    return nullptr;
}

template <class T>
T* WaitForWindow(const char* what, const std::function<bool(T&)>& pick) {
    T* window = nullptr;
    if (!WaitUntil([&] { return (window = ShownWindow<T>(pick)) != nullptr; }, kWait) ||
        !QTest::qWaitForWindowExposed(window, kWait)) {
        ADD_FAILURE() << "no " << what;
        return nullptr;
    }
    QCoreApplication::processEvents();  // what the window does once shown (its init)
    return window;
}

// A press and release of the left button at a point of a widget, delivered
// to its window as the window system delivers input.
void ClickAt(QWidget* widget, QPoint point) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, point));
}

// Clicks a skin control once it is laid out and shown.
bool ClickControl(bd::skin::WindowImplBase& window, const char* name) {
    bd::skin::CControlUI* control = window.FindControl(QString::fromLatin1(name));
    if (control == nullptr ||
        !WaitUntil([&] { return control->isVisible() && control->width() > 0; }, kWait)) {
        ADD_FAILURE() << name << " not shown";
        return false;
    }
    ClickAt(control, control->rect().center());
    return true;
}

// Types the text into the window's focused control, key by key.
void Type(QWidget& window, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        QTest::keyClick(window.windowHandle(), *c);
    }
}

// Runs a script in the page and waits for its value.
QVariant PageValue(bd::web::Browser* browser, const QString& script) {
    QVariant value;
    bool done = false;
    browser->page()->runJavaScript(script, [&](const QVariant& v) {
        value = v;
        done = true;
    });
    WaitUntil([&] { return done; }, kWait);
    return value;
}

// The element's box in the page, once it has one.
QRect ElementBox(bd::web::Browser* browser, const char* id) {
    const QString script =
        QStringLiteral(
            "(function () { var e = document.getElementById('%1'); if (!e) return '';"
            " var r = e.getBoundingClientRect();"
            " return JSON.stringify({x: r.left, y: r.top, w: r.width, h: r.height}); })()")
            .arg(QString::fromLatin1(id));
    QRect box;
    WaitUntil(
        [&] {
            const QJsonObject r =
                QJsonDocument::fromJson(PageValue(browser, script).toString().toUtf8()).object();
            box = QRectF(r["x"].toDouble(), r["y"].toDouble(), r["w"].toDouble(), r["h"].toDouble())
                      .toRect();
            return box.width() > 0 && box.height() > 0;
        },
        kWait);
    return box;
}

// Clicks an element of the page once the page has loaded, has its view's size
// and has drawn a frame with it, as a click on a page that is still being laid
// out may never reach it.
bool ClickElement(bd::web::Browser* page, const char* id) {
    const bool settled = WaitUntil(
        [&] {
            return !page->page()->isLoading() &&
                   PageValue(page, QStringLiteral("window.innerWidth + 'x' + window.innerHeight"))
                           .toString() ==
                       QStringLiteral("%1x%2").arg(page->width()).arg(page->height());
        },
        kWait);
    PageValue(page,
              QStringLiteral("window.drawn = false; requestAnimationFrame(function () {"
                             " requestAnimationFrame(function () { window.drawn = true; }); })"));
    const bool drawn =
        WaitUntil([&] { return PageValue(page, QStringLiteral("window.drawn")).toBool(); }, kWait);
    const QRect box = ElementBox(page, id);
    if (!settled || !drawn || box.isEmpty()) {
        ADD_FAILURE() << id << " not shown on the page";
        return false;
    }
    ClickAt(page->focusProxy() != nullptr ? page->focusProxy() : page, box.center());
    return true;
}

// The activity the course page shows ("" while none).
QString ShownActivity(bd::web::Browser* browser) {
    return PageValue(browser, QStringLiteral("document.getElementById('panel').hidden ? '' :"
                                             " document.getElementById('panel-title').textContent"))
        .toString();
}

class LessonWalkWebTest : public ProgramWebTest {
protected:
    std::vector<std::string> PageCalls() const {
        std::vector<std::string> calls;
        for (const auto& r : service_.Requests(classroom::kPageCallPath)) {
            calls.push_back(r.Param("fn"));
        }
        return calls;
    }
    // One activity from the toolbar's interact group, seen on the course page.
    void StartActivity(CFloatFrameWnd& toolbar, bd::web::Browser* page, const char* button,
                       const std::string& function, const QString& shown) {
        const size_t before = PageCalls().size();
        ASSERT_TRUE(ClickControl(toolbar, "InteractAnimaBtn"));
        ASSERT_TRUE(ClickControl(toolbar, button));
        ASSERT_TRUE(WaitUntil([&] { return PageCalls().size() > before; }, kWait)) << button;
        EXPECT_EQ(PageCalls().back(), function);
        EXPECT_TRUE(WaitUntil([&] { return ShownActivity(page) == shown; }, kWait)) << button;
    }

    enum class SignIn { ConnectCode, Account };

    // The whole program from its start to its end after the lesson.
    void RunLesson(SignIn signIn) {
        AppOptions options;
        options.webModule = LinkedWebModule();
        options.dialogServices = Services;
        options.onDialogCreated = [this, signIn](CKestrelroomDlg& dialog) {
            QTimer::singleShot(0, [this, signIn, &dialog] {
                Walk(signIn);
                if (HasFailure()) {
                    dialog.Post(bd::app::WM_CLOSE);  // the program ends all the same
                }
            });
        };
        CKestrelroomApp app(std::move(options));
        EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
        app.ExitInstance();
    }
    // What the service got of the lesson in 数学 · 一班.
    void ExpectTheLessonOfTheFirstCourse() const {
        const auto begin = service_.Requests("/course/begin");
        ASSERT_EQ(begin.size(), 1u);
        EXPECT_EQ(begin[0].target, "/course/begin?courseId=11&classId=22");
        EXPECT_EQ(PageCalls(),
                  (std::vector<std::string>{"prepareAddVote", "addSignActivityGesture"}));
        const auto end = service_.Requests("/classroom/endClassTheme");
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(end[0].target,
                  "/classroom/endClassTheme?courseId=11&classId=22&ctId=&screenType=0"
                  "&version=3.8.1&close=1");
        EXPECT_EQ(service_.Get("classEnd.count"), "1");
    }

    // The lesson, run inside the program's modal run.
    void Walk(SignIn signIn) {
        auto* login = WaitForWindow<bd::skin::WindowImplBase>(
            "login window", [](auto& w) { return w.windowTitle() == QStringLiteral("登录窗口"); });
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(login, kWait));
        if (signIn == SignIn::ConnectCode) {
            // The window opens on the connect-code entry, its first box taking the keys.
            Type(*login, "1234");
        } else {
            ASSERT_TRUE(ClickControl(*login, "BackToLoginUIBtn"));
            ASSERT_TRUE(ClickControl(*login, "userName"));
            Type(*login, "teacher");
            ASSERT_TRUE(ClickControl(*login, "userPsw"));
            Type(*login, "teacher");
            ASSERT_TRUE(ClickControl(*login, "userLogin"));
        }

        auto* course = WaitForWindow<CFloatFrameWnd>(
            "course page", [](auto& w) { return w.PageId() == static_cast<int>(WM_SHOW_CONTENT); });
        ASSERT_NE(course, nullptr);
        auto* page = course->findChild<bd::web::Browser*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return course->isMaximized(); }, kWait));
        if (signIn == SignIn::Account) {
            // The course page starts on the course list: a course, then its class.
            ASSERT_TRUE(ClickElement(page, "course"));
            ASSERT_TRUE(WaitUntil(
                [&] { return page->url().path() == QStringLiteral("/classroomActive/teachList"); },
                kWait));
            ASSERT_TRUE(ClickElement(page, "begin-class"));
            ASSERT_TRUE(WaitUntil(
                [&] { return page->url().path() == QStringLiteral("/course/begin"); }, kWait));
        }
        ASSERT_TRUE(ClickElement(page, "enter-class"));

        auto* toolbar = WaitForWindow<CFloatFrameWnd>(
            "toolbar", [](auto& w) { return w.PageId() == static_cast<int>(WM_OPEN_TOOLBAR); });
        ASSERT_NE(toolbar, nullptr)
            << "the course page says: "
            << PageValue(page, QStringLiteral("document.getElementById('hint').textContent"))
                   .toString()
                   .toStdString();
        StartActivity(*toolbar, page, "Vote", "prepareAddVote", QStringLiteral("投票"));
        StartActivity(*toolbar, page, "SignIn", "addSignActivityGesture",
                      QStringLiteral("手势签到"));

        // "确定关闭？" agreed: the class ends on the server, then the program.
        QTimer::singleShot(0, [] {
            auto* box = WaitForWindow<CErrorHintUI>("close question", [](auto&) { return true; });
            if (box != nullptr && ClickControl(*box, "AgreeBtn") &&
                !WaitUntil([&] { return ShownWindow<CErrorHintUI>({}) == nullptr; }, kWait)) {
                ADD_FAILURE() << "the close question stayed";
                box->Close(1);
            }
        });
        ClickControl(*toolbar, "CloseBtn");
    }
};

TEST_F(LessonWalkWebTest, ConnectCodeEnterTheClassTwoActivitiesAndTheClassEnd) {
    RunLesson(SignIn::ConnectCode);
    const auto code = service_.Requests("/apis/loginByCode/login");
    ASSERT_EQ(code.size(), 1u);
    EXPECT_EQ(code[0].Param("connectCode"), "1234");
    ExpectTheLessonOfTheFirstCourse();
}

TEST_F(LessonWalkWebTest, AccountThenACourseOfTheListItsClassAndTheSameLesson) {
    RunLesson(SignIn::Account);
    const auto login = service_.Requests("/api/login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].Param("name"), "teacher");
    EXPECT_EQ(service_.Requests("/course/getTeachCourse").size(), 1u);
    const auto list = service_.Requests("/classroomActive/teachList");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Param("courseId"), "11");
    ExpectTheLessonOfTheFirstCourse();
}

}  // namespace
}  // namespace bdtest
