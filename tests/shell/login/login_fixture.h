// The login window on the offscreen platform against the local classroom
// service: a delegate that records what the window reports (and can run a QR
// worker the way the main dialog does), a watcher that answers every hint box
// and remembers its text, and helpers that drive the window through its
// controls.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/skinui/control.h"
#include "shell/login/user_login_frame.h"
#include "tests/common/web_service_fixture.h"

namespace logintest {

using bd::app::LPARAM;
using bd::app::UINT;
using bd::app::WPARAM;

class RecordingLoginDelegate : public CUserLoginFrameDelegate {
public:
    struct Posted {
        UINT id;
        WPARAM wParam;
        LPARAM lParam;
    };

    ~RecordingLoginDelegate() override;

    void SetLoginResult(std::string result) override;
    void PostToMain(UINT id, WPARAM wParam, LPARAM lParam) override;
    void StartQRCodeListen(int flag) override;
    void StopQRCodeListen() override;
    // On a thread of its own, joined when the delegate goes.
    bool StartWorker(std::function<void()> work) override;

    std::vector<Posted> Posts() const;
    std::vector<UINT> PostedIds() const;
    // "start:<flag>", "stop", "result:<text>" in the order they came.
    std::vector<std::string> Calls() const;
    void ClearCalls();
    // Waits (serving events) until a message of this id has been posted.
    bool WaitForPost(UINT id) const;

    // With a window, StartQRCodeListen runs a QR worker as the main dialog
    // does: fetch the code, post its image, poll and hand each record over.
    void RunQRWorkerFor(CUserLoginFrame* window) { qrWindow_ = window; }
    void JoinQRWorker();

private:
    void QRWorker(CUserLoginFrame* window, bd::app::Handle handle);

    mutable std::mutex mutex_;
    std::vector<Posted> posts_;
    std::vector<std::string> calls_;
    CUserLoginFrame* qrWindow_ = nullptr;
    std::atomic<bool> qrStop_{false};
    std::thread qrWorker_;
    std::vector<std::thread> workers_;  // under mutex_
};

// Answers every hint box that opens by its close button, keeping its text.
class HintBoxAnswerer {
public:
    HintBoxAnswerer();
    std::vector<QString> Texts() const { return texts_; }
    bool WaitForBoxes(size_t count) const;

private:
    void Look();
    bool Answered(QWidget* box);
    QTimer timer_;
    std::vector<QString> texts_;
    std::vector<QPointer<QWidget>> answered_;
};

class LoginWindowTest : public bdtest::WebServiceTest {
public:
    // Serves events until the condition holds.
    static bool WaitUntil(const std::function<bool()>& condition);

protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window as the main dialog does; `before` runs
    // between the set-up calls and the creation (SetAccount, LoadRememberedLogin).
    void Open(bool autoLogin = false, const std::function<void(CUserLoginFrame&)>& before = {});

    template <class T = bd::skin::CControlUI>
    T* Find(const char* name) const {
        auto* control = dynamic_cast<T*>(window_->FindControl(QString::fromLatin1(name)));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    bool Visible(const char* name) const;
    // A real mouse click in the middle of a shown control.
    void Click(const char* name);
    void Type(const char* edit, const QString& text);
    void PressEnter(const char* edit);
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QString FocusedControl() const;
    // The text of the connect code's box i (0 to 3), and of all four joined.
    QString CodeBox(int i) const;
    QString CodeBoxes() const;

    RecordingLoginDelegate delegate_;
    std::unique_ptr<HintBoxAnswerer> answerer_;
    std::unique_ptr<CUserLoginFrame> window_;
};

// A remembered-login line pair under the test keys: "teacher1" and
// "Secret-Pass_2024!".
inline constexpr const char* kKey1 = "TestKey12";
inline constexpr const char* kKey2 = "TestPass34";
inline constexpr const char* kAccountLine = "53F95F277072FE7E";
inline constexpr const char* kPasswordLine = "7E8BCAE408F72D118C9169C6962BA17144BF842934548A9E";

}  // namespace logintest
