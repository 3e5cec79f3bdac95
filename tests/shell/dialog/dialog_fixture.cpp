/*
 * Builds the main dialog with services that write each call into a ServiceScript and answer from
 * it, and drives that dialog without running its modal loop. A test prepares the script, makes the
 * dialog, posts messages with Send and then reads the script or the recording window in a slot.
 * The service functions hold a reference to the script, so it has to outlive the dialog. Values
 * shared by the whole process are reset before each test, and teardown joins the workers before
 * the dialog goes.
 */
#include "tests/shell/dialog/dialog_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "common/process_objects.h"
#include "platform/sys/text_convert.h"

namespace bdtest {

MainDlgServices RecordingServices(ServiceScript& script) {
    MainDlgServices s;
    s.newPageFrame = [&script](CKestrelroomDlg& dialog) -> std::shared_ptr<IPageFrame> {
        // No object at all, unlike failCreate, where the frame exists and is recorded but is
        // marked to fail when it is created.
        if (script.noPageFrames) {
            return nullptr;
        }
        // The script and the dialog share the frame. A test can read it after the dialog has let
        // go, but a test about its release has to drop the script's reference too.
        auto frame = std::make_shared<RecordingPageFrame>(&dialog);
        frame->failCreate = script.failCreate;
        script.pages.push_back(frame);
        return frame;
    };
    s.newLoginFrame = [&script](CKestrelroomDlg& dialog) {
        auto login = std::make_shared<RecordingLoginFrame>(&dialog);
        script.logins.push_back(login);
        return login;
    };
    s.hintBox = [&script](QWidget*, const QString& layout, const QString& text, int kind,
                          int sendMode, bool finish, int answerMode) {
        script.hints.push_back({layout, text, kind, sendMode, finish, answerMode});
        if (script.hintAnswers.empty()) {
            return 4;
        }
        const int answer = script.hintAnswers.front();
        script.hintAnswers.pop_front();
        return answer;
    };
    s.makeTray = [&script]() -> std::unique_ptr<ITrayIcon> {
        if (script.realTray) {
            return std::make_unique<QtTrayIcon>();
        }
        script.trayRecord = std::make_shared<RecordingTray>();
        script.tray = script.trayRecord.get();
        // The dialog owns only the forwarder, so the record behind script.tray survives it until
        // another tray is made.
        return std::make_unique<ForwardingTray>(script.trayRecord);
    };
    s.prepareUpdateCheck = [&script](std::uint64_t) -> std::function<int()> {
        // The result is read when the check runs, not when it is prepared, so a test may still
        // change it in between.
        return [&script] { return script.updateResult; };
    };
    s.updateProgressText = [&script] { return script.progressText; };
    s.updateReminderOff = [&script] { return script.reminderOff; };
    s.toggleUpdateReminder = [&script] { ++script.reminderToggles; };
    s.forcedUpdate = [&script] { return script.forcedUpdate; };
    s.bigScreenClientRunning = [&script] { return script.bigScreenRunning; };
    s.setAutoStart = [&script](int mode) {
        script.autostartModes.push_back(mode);
        return true;
    };
    s.keepAwake = [&script](bool on) { script.awake.push_back(on); };
    s.visitCookies = [&script](const std::string& url, int kind, CCookieVisitorDelegate*) {
        script.cookieVisits.push_back({url, kind});
        return true;
    };
    return s;
}

void Drain() {
    // Handling an event can post more, hence the rounds. Their number is limited so that a message
    // which keeps posting itself cannot hang the test.
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void DialogTest::SetUp() {
    configHome_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config_.path().string());
    // These objects belong to the process, so values left by an earlier test would otherwise leak
    // into this one.
    CourseContext.Replace({});
    CookieMap.Replace({});
    CurrentUser.Replace({});
    FirstActivityServer = 1;
    companion_ = std::make_unique<QWidget>();
}

void DialogTest::TearDown() {
    if (dialog_) {
        // Workers can still use the dialog, so they end first, and what they posted is handled
        // while it exists. The companion goes last because the dialog was given a pointer to it.
        dialog_->workers().JoinAll();
        Drain();
    }
    dialog_.reset();
    Drain();
    companion_.reset();
}

CKestrelroomDlg& DialogTest::MakeDialog(const std::string& launchArgument, bool given,
                                        bool withCompanion) {
    dialog_ = std::make_unique<CKestrelroomDlg>(Utf8ToWide(launchArgument),
                                                withCompanion ? companion_.get() : nullptr, given,
                                                RecordingServices(script_));
    return *dialog_;
}

void DialogTest::Send(unsigned id, std::uintptr_t wParam, std::intptr_t lParam) {
    dialog_->Post(id, wParam, lParam);
    Drain();
    // The first drain handles the message, which may start a worker. The join waits for that
    // worker, and the second drain handles what it posted back.
    dialog_->workers().JoinAll();
    Drain();
}

RecordingPageFrame* DialogTest::Slot(FrameSlot slot) const {
    // The cast holds because the dialog gets its page frames from newPageFrame, which makes this
    // type. The pointer does not own the frame.
    return static_cast<RecordingPageFrame*>(dialog_->Frame(slot).get());
}

RecordingLoginFrame* DialogTest::Login() const {
    return static_cast<RecordingLoginFrame*>(dialog_->LoginFrame().get());
}

}  // namespace bdtest
