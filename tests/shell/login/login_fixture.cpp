/*
 * Drives a real login frame through its controls and records what it reports back. The frame calls
 * the delegate, which stores calls and posts under a mutex because worker threads may report too,
 * and can run a QR thread that feeds the frame. Hint boxes are closed from a timer, so they are
 * answered only while events are served, which WaitUntil does. A test calls Open() first, then
 * types or clicks, then waits; TearDown ends the QR thread before the frame it uses.
 */
#include "tests/shell/login/login_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

#include "common/app_messages.h"
#include "common/qr_code_image.h"
#include "common/server_interface.h"
#include "platform/skinui/buttons.h"
#include "platform/skinui/dpi.h"
#include "platform/skinui/edit.h"
#include "shell/controls/page_record.h"
#include "shell/hint_box/error_hint_ui.h"

namespace logintest {

RecordingLoginDelegate::~RecordingLoginDelegate() {
    JoinQRWorker();
    // Taken out under the lock but joined outside it: a worker that is still to call PostToMain
    // needs the mutex to finish.
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    // The threads are joined by now, so no lock is needed. A non-zero wParam of WM_SHOW_CONTENT is
    // a PageRecord that the delegate owns; other posts are left alone.
    for (const Posted& p : posts_) {
        if (p.id == WM_SHOW_CONTENT && p.wParam != 0) {
            delete reinterpret_cast<PageRecord*>(p.wParam);
        }
    }
}

void RecordingLoginDelegate::SetLoginResult(std::string result) {
    std::lock_guard lock(mutex_);
    calls_.push_back("result:" + result);
}

void RecordingLoginDelegate::PostToMain(UINT id, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(mutex_);
    posts_.push_back({id, wParam, lParam});
}

void RecordingLoginDelegate::StartQRCodeListen(int flag) {
    {
        // Released before the join below, since the running worker may call back into the delegate
        // and wait for this mutex.
        std::lock_guard lock(mutex_);
        calls_.push_back("start:" + std::to_string(flag));
    }
    if (qrWindow_ == nullptr) {
        return;
    }
    // Assigning to a std::thread that is still joinable ends the program, so the old worker is
    // joined first. The join raises qrStop_, so the flag has to be lowered after it, not before.
    JoinQRWorker();
    qrStop_ = false;
    qrWorker_ =
        std::thread(&RecordingLoginDelegate::QRWorker, this, qrWindow_, qrWindow_->GetHWND());
}

void RecordingLoginDelegate::StopQRCodeListen() {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("stop");
    }
    // Only raises the flag; the worker sees it before its next poll, and the join is left to
    // JoinQRWorker.
    qrStop_ = true;
}

bool RecordingLoginDelegate::StartWorker(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    workers_.emplace_back(std::move(work));
    return true;
}

void RecordingLoginDelegate::JoinQRWorker() {
    qrStop_ = true;
    if (qrWorker_.joinable()) {
        qrWorker_.join();
    }
}

// Runs on its own thread with a plain pointer to the window, so it has to be joined before the
// window is destroyed.
void RecordingLoginDelegate::QRWorker(CUserLoginFrame* window, bd::app::Handle handle) {
    CServerInterface& server = CServerInterface::GetInstance();
    QRCodeContentInfo content;
    std::wstring error;
    auto bitmap = std::make_unique<QRCodeBitmap>();
    if (!server.GetQRCodeContent(L"扫码登录", "1000161", content, error) ||
        !CreateQRCodeByAddress(content.content, *bitmap)) {
        bd::app::PostMessage(handle, WM_QR_FAILED, 0, 0);
        return;
    }
    // Once the post is accepted the receiver owns the image; if it fails, the unique_ptr still
    // frees it.
    if (bd::app::PostMessage(handle, WM_QR_IMAGE_READY, 0,
                             reinterpret_cast<LPARAM>(bitmap.get()))) {
        bitmap.release();
    }
    // Bounded: the service's states end in a final one.
    for (int poll = 0; poll < 50 && !qrStop_; ++poll) {
        QRCodeStatusInfo status;
        if (!server.GetQRCodeStatus(content.qrId, content.enc, "1000161", status, error)) {
            return;
        }
        // Handed over before the test for a final state, so the window gets that last record as
        // well.
        window->GetQRCodeScanCodeStatus(status);
        if (status.signedIn || status.state == -1 || status.state == 1 || status.state == 4) {
            return;
        }
    }
}

std::vector<RecordingLoginDelegate::Posted> RecordingLoginDelegate::Posts() const {
    std::lock_guard lock(mutex_);
    return posts_;
}

std::vector<UINT> RecordingLoginDelegate::PostedIds() const {
    std::vector<UINT> ids;
    // Posts() takes the lock and returns a copy; locking here too would deadlock, as the mutex is
    // not recursive.
    for (const Posted& p : Posts()) {
        ids.push_back(p.id);
    }
    return ids;
}

std::vector<std::string> RecordingLoginDelegate::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingLoginDelegate::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool RecordingLoginDelegate::WaitForPost(UINT id) const {
    return LoginWindowTest::WaitUntil([&] {
        for (UINT posted : PostedIds()) {
            if (posted == id) {
                return true;
            }
        }
        return false;
    });
}

HintBoxAnswerer::HintBoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(5);
}

void HintBoxAnswerer::Look() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = dynamic_cast<CErrorHintUI*>(top);
        if (box == nullptr || !box->isVisible() || box->IsDestroyed() || Answered(box)) {
            continue;
        }
        bd::skin::CControlUI* close = box->FindControl(QStringLiteral("errorCloseBtn"));
        bd::skin::CControlUI* text = box->FindControl(QStringLiteral("errorInfoContent"));
        // A box not yet laid out is left for the next tick, 5 ms later.
        if (close == nullptr || text == nullptr || box->GetPaintManager().IsLayoutPending() ||
            !close->isVisible() || close->width() == 0) {
            continue;
        }
        // Noted before the button is activated, so that a later look finds the box answered even
        // if it is still closing.
        answered_.emplace_back(box);
        texts_.push_back(text->GetText());
        // What a click on it does; a synthetic mouse click nested inside the
        // click that opened the box would not reach it.
        if (auto* button = dynamic_cast<bd::skin::CButtonUI*>(close)) {
            button->Activate();
        }
    }
}

bool HintBoxAnswerer::Answered(QWidget* box) {
    // A new box may take the place in memory of one answered before.
    std::erase_if(answered_, [](const QPointer<QWidget>& p) { return p.isNull(); });
    return std::any_of(answered_.begin(), answered_.end(),
                       [box](const QPointer<QWidget>& p) { return p == box; });
}

// The count is a total since SetUp, not the number of new boxes.
bool HintBoxAnswerer::WaitForBoxes(size_t count) const {
    return LoginWindowTest::WaitUntil([&] { return texts_.size() >= count; });
}

void LoginWindowTest::SetUp() {
    WebServiceTest::SetUp();
    settings.loginStoreKey1 = kKey1;
    settings.loginStoreKey2 = kKey2;
    Apply();
    bd::skin::SetDpiProvider([] { return 96; });
    bd::skin::SetScreenProvider([] { return QRect(0, 0, 1024, 768); });
    answerer_ = std::make_unique<HintBoxAnswerer>();
}

void LoginWindowTest::TearDown() {
    // The worker uses the window, so it must end before the window goes.
    delegate_.JoinQRWorker();
    window_.reset();
    answerer_.reset();
    bd::skin::SetDpiProvider({});
    bd::skin::SetScreenProvider({});
    WebServiceTest::TearDown();
}

void LoginWindowTest::Open(bool autoLogin, const std::function<void(CUserLoginFrame&)>& before) {
    window_ = std::make_unique<CUserLoginFrame>();
    window_->SetDelegate(&delegate_);
    window_->SetSkinFile(L"Login.xml");
    window_->SetPageId(CUserLoginFrame::kPageId);
    window_->SetAutoLogin(autoLogin);
    if (before) {
        before(*window_);
    }
    ASSERT_TRUE(
        window_->Create(nullptr, QStringLiteral("登录窗口"), bd::skin::UI_WNDSTYLE_FRAME, 0))
        << window_->LastBuildError().toStdString();
    window_->ShowFrame(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    // PressKey needs a focus widget, and there is none until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
}

// An unknown name gives false, just like a hidden control.
bool LoginWindowTest::Visible(const char* name) const {
    bd::skin::CControlUI* control = window_->FindControl(QString::fromLatin1(name));
    return control != nullptr && control->isVisible();
}

void LoginWindowTest::Click(const char* name) {
    bd::skin::CControlUI* control = Find(name);
    ASSERT_NE(control, nullptr);
    // The click goes to the control's centre, which means nothing until the layout has given it a
    // size.
    ASSERT_TRUE(WaitUntil([&] {
        return !window_->GetPaintManager().IsLayoutPending() && control->isVisible() &&
               control->width() > 0;
    })) << name;
    QTest::mouseClick(control, Qt::LeftButton);
}

void LoginWindowTest::Type(const char* edit, const QString& text) {
    auto* control = Find<bd::skin::CEditUI>(edit);
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return control->IsFocused(); })) << edit;
    QTest::keyClicks(control->LineEdit(), text);
}

void LoginWindowTest::PressEnter(const char* edit) {
    auto* control = Find<bd::skin::CEditUI>(edit);
    ASSERT_NE(control, nullptr);
    control->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return control->IsFocused(); })) << edit;
    QTest::keyClick(control->LineEdit(), Qt::Key_Return);
}

// Looks the focus up afresh on each call, so a run of keys follows the entry from box to box.
void LoginWindowTest::PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

QString LoginWindowTest::FocusedControl() const {
    // The focus usually sits on a line edit inside the control, so the walk goes up the parents to
    // the first named skin control.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<bd::skin::CControlUI*>(w)) {
            return control->GetName();
        }
    }
    return QString();
}

QString LoginWindowTest::CodeBox(int i) const {
    static const char* const kBoxes[] = {"firstNum", "secondNum", "thirdNum", "forthNum"};
    auto* box =
        dynamic_cast<bd::skin::CEditUI*>(window_->FindControl(QString::fromLatin1(kBoxes[i])));
    return box != nullptr ? box->GetText() : QString();
}

// Empty boxes leave no trace: 5, nothing, nothing, 9 reads "59".
QString LoginWindowTest::CodeBoxes() const {
    return CodeBox(0) + CodeBox(1) + CodeBox(2) + CodeBox(3);
}

// Gives up after 15 seconds and returns false, so callers have to check the result.
bool LoginWindowTest::WaitUntil(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 15000);
}

}  // namespace logintest
