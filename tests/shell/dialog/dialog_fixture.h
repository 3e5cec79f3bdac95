// The main dialog with recording windows, a recording tray and scripted
// answers of the hint box and the update check, in a program folder and a
// runtime folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "shell/dialog/main_dlg.h"
#include "tests/shell/dialog/recording_frames.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace bdtest {

struct HintCall {
    QString layout;
    QString text;
    int hintKind = 0;
    int sendHintMode = 0;
    bool finishClassOnAgree = false;
    int answerMode = 0;
};

struct CookieVisit {
    std::string url;
    int kind = 0;
};

// What the fixture's services saw and will answer.
struct ServiceScript {
    std::vector<std::shared_ptr<RecordingPageFrame>> pages;
    std::vector<std::shared_ptr<RecordingLoginFrame>> logins;
    // The last dialog's tray icon, kept after the dialog has gone.
    std::shared_ptr<RecordingTray> trayRecord;
    RecordingTray* tray = nullptr;
    std::deque<int> hintAnswers;  // empty: 4 (refused)
    std::vector<HintCall> hints;
    int updateResult = 0;
    bool reminderOff = false;
    int reminderToggles = 0;
    bool forcedUpdate = false;
    std::wstring progressText;
    bool bigScreenRunning = false;
    std::vector<int> autostartModes;
    std::vector<bool> awake;
    std::vector<CookieVisit> cookieVisits;
    bool noPageFrames = false;
    bool failCreate = false;
    // The program's own tray icon instead of the recording one.
    bool realTray = false;
};

// The services of a dialog under test, reporting into `script`.
MainDlgServices RecordingServices(ServiceScript& script);

// Handles every posted event, including those that handling posts, until
// the queue stays empty.
void Drain();

class DialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the dialog (after the test has written Configure.ini).
    CKestrelroomDlg& MakeDialog(const std::string& launchArgument = {}, bool given = false,
                                bool withCompanion = true);
    // Posts one message to the dialog and handles everything that follows.
    void Send(unsigned id, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // The recording window in a slot (null when empty).
    RecordingPageFrame* Slot(FrameSlot slot) const;
    RecordingLoginFrame* Login() const;
    std::string Ini() const { return folder_.dir().Read("Configure.ini"); }
    void WriteIni(const std::string& text) const { folder_.dir().Write("Configure.ini", text); }

    ScopedProgramFolder folder_;
    ScopedRuntimeDir runtime_;
    TempDir config_;
    std::unique_ptr<ScopedEnv> configHome_;
    ServiceScript script_;
    std::unique_ptr<QWidget> companion_;
    std::unique_ptr<CKestrelroomDlg> dialog_;
};

}  // namespace bdtest
