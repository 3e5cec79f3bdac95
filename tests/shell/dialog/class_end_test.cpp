// The class end: the page window's switch ends the lesson's windows and the
// course, and the close question, once agreed in the real warning box, ends
// the class on the chosen activity server (two local classroom services)
// before the program closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "common/app_messages.h"
#include "common/process_objects.h"
#include "common/service_settings.h"
#include "platform/skinui/control.h"
#include "platform/skinui/dpi.h"
#include "platform/sys/curl_policy.h"
#include "shell/app/kestrelroom_app.h"
#include "shell/dialog/main_dlg_services.h"
#include "shell/hint_box/error_hint_ui.h"
#include "shell/hint_box/hint_box.h"
#include "tests/shell/dialog/dialog_fixture.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {
namespace {

// The warning box on the screen, once it is there.
CErrorHintUI* ShownBox() {
    // The box is a window of its own, so it is looked for among the top-level widgets. The
    // visibility check passes over a box that exists but is not on the screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = dynamic_cast<CErrorHintUI*>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// Clicks a button of the box as soon as it is shown.
void ClickWhenShown(const char* button, std::function<void()> after = {}) {
    // The timer only queues the work, because the caller goes on to open the box and is then held
    // up inside its event loop, where this runs. The button name is copied as a pointer, so it has
    // to outlive the call, as a string literal does.
    QTimer::singleShot(0, [button, after] {
        CErrorHintUI* box = nullptr;
        // Events go on being handled during the wait, so the box can still open in the meantime.
        if (!QTest::qWaitFor([&] { return (box = ShownBox()) != nullptr; }, 10000)) {
            ADD_FAILURE() << "no box";
            return;
        }
        bd::skin::CControlUI* control = box->FindControl(QString::fromLatin1(button));
        if (control == nullptr) {
            ADD_FAILURE() << button;
            return;
        }
        // The box can be visible before its controls have a size, and a click needs some area to
        // hit. A timeout is recorded as a failure, but the click still goes out, which gives the
        // box a chance to close.
        if (!QTest::qWaitFor([&] { return control->isVisible() && control->width() > 0; }, 5000)) {
            ADD_FAILURE() << button << " not shown";
        }
        QTest::mouseClick(control, Qt::LeftButton);
        // Runs straight after the click, possibly while the box's own event loop has yet to
        // return; work that needs the box gone has to be queued again.
        if (after) {
            after();
        }
    });
}

// Both activity servers are real local services that keep the requests they get, so a test can
// check that the right one was asked and also that the other was not. The dialog's remaining
// services are the recording ones.
class ClassEndTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The real warning box is laid out in these tests, so the DPI and the screen are fixed and
        // do not depend on the machine. TearDown clears both providers again.
        bd::skin::SetDpiProvider([] { return 96; });
        bd::skin::SetScreenProvider([] { return QRect(0, 0, 1280, 800); });
        ASSERT_TRUE(first_.Start());
        ASSERT_TRUE(second_.Start());
        ServiceSettings settings;
        settings.activityServer1 = first_.BaseUrl();
        settings.activityServer2 = second_.BaseUrl();
        settings.mainServer = first_.BaseUrl();
        settings.appToken = "123456789012345678";
        SetServiceSettings(settings);
        // The ids all differ, so a request that mixed up two of them would show: 11 has to come
        // back as courseId, 22 as classId and 33 as ctId.
        CourseContextRecord context;
        context.courseid = L"11";
        context.classid = L"22";
        context.ctid = L"33";
        context.planid = L"44";
        context.objectid = L"55";
        context.fileupdate = L"1";
        context.version = L"3.8.1";
        context.courseBeginUrl = L"http://127.0.0.1:9/course/begin";
        CourseContext.Replace(context);
    }
    void TearDown() override {
        // The base goes first: it joins the workers of a dialog made by the test, so none of them
        // is still talking to a service when the services stop.
        DialogTest::TearDown();
        first_.Stop();
        second_.Stop();
        SetServiceSettings({});
        bd::skin::SetDpiProvider({});
        bd::skin::SetScreenProvider({});
    }
    // The recording services with the program's own hint box.
    AppOptions Options() {
        AppOptions options;
        // The function keeps a pointer to the fixture and the services report into script_, so the
        // options may not be used after the test has ended.
        options.dialogServices = [this] {
            MainDlgServices services = RecordingServices(script_);
            // Only the question is real; the scripted answers in script_.hintAnswers play no part,
            // and a test has to click a button of the box to get past it.
            services.hintBox = DefaultMainDlgServices().hintBox;
            return services;
        };
        return options;
    }

    // Declared before the services, so it is built before them and destroyed after them.
    CurlGlobalScope curl_;
    classroom::ClassroomService first_;
    classroom::ClassroomService second_;
};

TEST_F(ClassEndTest, TheSwitchToTheClassEndClosesTheLessonAndForgetsTheCourse) {
    MakeDialog();
    dialog_->ShowLoginWindow(false);
    RecordingLoginFrame* login = Login();
    Send(WM_OPEN_TOOLBAR);
    dialog_->ShowLoginWindow(false);
    login = Login();
    Send(WM_SHOW_CONTENT, PageRecordParam({}), 0);
    // Opening the course page closes the login window, so it is shown once more and the pointer
    // fetched anew. The older one stays readable through script_.logins but is no longer the
    // dialog's window.
    dialog_->ShowLoginWindow(false);
    login = Login();
    Send(WM_OPEN_CLASSROOM);
    // Checked before the switch; otherwise finding the timer off afterwards would prove nothing.
    ASSERT_TRUE(dialog_->timers().IsSet(3));
    Send(WM_CLASS_END);
    const CourseContextRecord context = CourseContext.Copy();
    EXPECT_TRUE(context.courseid.empty());
    EXPECT_TRUE(context.classid.empty());
    EXPECT_TRUE(context.ctid.empty());
    EXPECT_TRUE(context.planid.empty());
    EXPECT_TRUE(context.objectid.empty());
    EXPECT_TRUE(context.fileupdate.empty());
    // What is not the class stays.
    EXPECT_EQ(context.version, L"3.8.1");
    EXPECT_EQ(context.courseBeginUrl, L"http://127.0.0.1:9/course/begin");
    EXPECT_FALSE(dialog_->timers().IsSet(3));
    for (FrameSlot slot : {FrameSlot::Toolbar, FrameSlot::CoursePage, FrameSlot::Classroom}) {
        EXPECT_EQ(Slot(slot), nullptr);
    }
    // The very same login window, not one closed and opened again.
    EXPECT_EQ(Login(), login);
    EXPECT_EQ(login->closeRequests, 0);
    // Only the close question talks to the server.
    EXPECT_TRUE(first_.Requests("/classroom/endClassTheme").empty());
}

TEST_F(ClassEndTest, AgreeingToCloseEndsTheClassOnTheChosenServerAndClosesTheProgram) {
    struct Case {
        const char* versionType;
        classroom::ClassroomService* expected;
        classroom::ClassroomService* other;
    };
    // VersionType 1 is expected to reach the first server and 0 the second, and the other server
    // has to stay silent in both rounds.
    const Case cases[] = {{"1", &first_, &second_}, {"0", &second_, &first_}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versionType);
        // Written before InitInstance, which builds the dialog.
        WriteIni(std::string("[ConfigInfo]\nVersionType=") + c.versionType +
                 "\nThirdScreenMode=1\n");
        // The services live through both rounds, so requests of the first round would otherwise be
        // counted in the second and break the check for exactly one.
        first_.ClearRequests();
        second_.ClearRequests();
        AppOptions options = Options();
        options.onDialogCreated = [](CKestrelroomDlg& dialog) {
            // Post only queues the question. The click is queued right after it and then waits for
            // the box, so neither call holds up the creation of the dialog.
            dialog.Post(WM_CONFIRM_CLOSE);
            ClickWhenShown("AgreeBtn");
        };
        CKestrelroomApp app(std::move(options));
        // Returns only once the program has closed.
        EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
        auto sent = c.expected->Requests("/classroom/endClassTheme");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Param("courseId"), "11");
        EXPECT_EQ(sent[0].Param("classId"), "22");
        EXPECT_EQ(sent[0].Param("ctId"), "33");
        EXPECT_EQ(sent[0].Param("screenType"), "1");
        EXPECT_TRUE(c.other->Requests("/classroom/endClassTheme").empty());
        // The dialog has gone by now, but the record it reported to is still held by the script.
        ASSERT_NE(script_.tray, nullptr);
        EXPECT_TRUE(script_.tray->removed);
    }
}

TEST_F(ClassEndTest, RefusingKeepsEveryWindowOpenAndSendsNothing) {
    AppOptions options = Options();
    // Has to be filled in while the program runs, since by the time InitInstance returns the
    // dialog has closed and can no longer be asked.
    bool stillRunning = false;
    options.onDialogCreated = [&](CKestrelroomDlg& dialog) {
        // The toolbar is posted first, so it is already open when the question comes up, and it
        // becomes the first entry of script_.pages.
        dialog.Post(WM_OPEN_TOOLBAR);
        dialog.Post(WM_CONFIRM_CLOSE);
        ClickWhenShown("RefuseBtn", [&dialog, &stillRunning] {
            // After the refusal the program goes on; then it is closed for the test.
            QTimer::singleShot(0, [&dialog, &stillRunning] {
                // Lets everything that follows the refusal be handled first, so a program that did
                // start to close would be seen doing so.
                Drain();
                stillRunning =
                    dialog.IsModalRunning() && dialog.Frame(FrameSlot::Toolbar) != nullptr;
                // Ends the program without asking the question again; without it InitInstance
                // would not return.
                dialog.Post(bd::app::WM_CLOSE);
            });
        });
    };
    CKestrelroomApp app(std::move(options));
    EXPECT_FALSE(app.InitInstance({"Brightdesk"}));
    EXPECT_TRUE(stillRunning);
    EXPECT_TRUE(first_.Requests("/classroom/endClassTheme").empty());
    EXPECT_TRUE(second_.Requests("/classroom/endClassTheme").empty());
    ASSERT_FALSE(script_.pages.empty());
    // The toolbar was raised again after the question.
    EXPECT_GE(script_.pages[0]->madeTopmost, 1);
}

}  // namespace
}  // namespace bdtest
